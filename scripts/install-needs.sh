#!/usr/bin/env bash
# Installs with apt-get what this machine lacks for the given uses (any of):
#   build   g++, CMake and make: the programs and make_phantom
#   test    build, and GoogleTest
#   bench   build, Google Benchmark, FFTW (the FFT comparison) and python3 (the volume programs' script)
#   format  clang-format
# scripts/demo.sh, scripts/test.sh and .ci/run call it first; it does nothing when
# everything is there. apt-get needs root (or sudo).
set -euo pipefail

need=()
want_build() {
    command -v g++ >/dev/null || need+=(g++)
    command -v cmake >/dev/null || need+=(cmake)
    command -v make >/dev/null || need+=(make)
}
for use in "$@"; do
    case "$use" in
        build) want_build ;;
        test)
            want_build
            [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
            ;;
        bench)
            want_build
            [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
            [ -f /usr/include/fftw3.h ] || need+=(libfftw3-dev)
            command -v python3 >/dev/null || need+=(python3)
            ;;
        format) command -v clang-format >/dev/null || need+=(clang-format) ;;
        *)
            echo "install-needs: unknown use '$use' (build, test, bench, format)" >&2
            exit 2
            ;;
    esac
done
[ ${#need[@]} -gt 0 ] || exit 0

# One package list, each package once.
mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-needs: please install ${need[*]} (apt-get needs root)" >&2
    exit 1
fi
if ! command -v apt-get >/dev/null; then
    echo "install-needs: please install ${need[*]} (no apt-get here)" >&2
    exit 1
fi
echo "install-needs: installing ${need[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${need[@]}"
