#!/usr/bin/env bash
# Installs with apt-get what this machine lacks for the given uses (any of):
#   build   g++, CMake and make: the programs and make_phantom
#   test    build, and GoogleTest
#   bench   build, Google Benchmark, FFTW (the FFT comparison) and python3 (the two scripts in bench/)
#   format  clang-format
#   clang   clang++, the second compiler CI builds and tests with
#   cross   the build and test of 64-bit ARM on this machine: the cross compiler,
#           qemu-user and GoogleTest of the arm64 architecture (which dpkg is told
#           of first)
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
        clang) command -v clang++ >/dev/null || need+=(clang) ;;
        cross)
            command -v cmake >/dev/null || need+=(cmake)
            command -v make >/dev/null || need+=(make)
            command -v aarch64-linux-gnu-g++ >/dev/null || need+=(g++-aarch64-linux-gnu)
            command -v qemu-aarch64 >/dev/null || need+=(qemu-user)
            [ -f /usr/lib/aarch64-linux-gnu/libgtest.a ] || need+=(libgtest-dev:arm64)
            ;;
        *)
            echo "install-needs: unknown use '$use' (build, test, bench, format, clang, cross)" >&2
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
# Packages of another architecture come from its dpkg architecture.
if printf '%s\n' "${need[@]}" | grep -q ':arm64$' && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${need[@]}"
