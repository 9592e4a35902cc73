#!/usr/bin/env bash
# Installs with apt-get what this machine lacks for the given uses (any of):
#   build   g++, CMake and make: the programs and make_phantom
#   test    build, and GoogleTest
#   bench   build, Google Benchmark, FFTW (the FFT comparison), python3 (the four
#           scripts in bench/: narrow_images.py, signal_programs.py and the two .sh)
#           and GNU time (the peak memory of a program run, bench/program_timing.py)
#   format  clang-format
#   clang   clang++, the second compiler CI builds and tests with
#   cross   the build and test of 64-bit ARM on this machine: the cross compiler,
#           qemu-user and GoogleTest of the arm64 architecture (which dpkg is told
#           of first)
# scripts/demo.sh, scripts/test.sh and .ci/run call it first; it does nothing when
# everything is there. apt-get needs root (or sudo).
# The files it checks for are looked up under INSTALL_NEEDS_ROOT, which is unset in
# use (so /usr/... itself): its test points it at a fake root, since no fake on its
# PATH reaches an absolute path.
set -euo pipefail
export LC_ALL=C  # the package list sorted the same way whatever the caller's locale
root=${INSTALL_NEEDS_ROOT-}

need=()
want_locale=false
want_build() {
    command -v g++ >/dev/null || need+=(g++)
    command -v cmake >/dev/null || need+=(cmake)
    command -v make >/dev/null || need+=(make)
}
has_test_locale() { locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8'; }
for use in "$@"; do
    case "$use" in
        build) want_build ;;
        test)
            want_build
            [ -f "$root/usr/include/gtest/gtest.h" ] || need+=(libgtest-dev)
            ;;
        bench)
            want_build
            [ -f "$root/usr/include/benchmark/benchmark.h" ] || need+=(libbenchmark-dev)
            [ -f "$root/usr/include/fftw3.h" ] || need+=(libfftw3-dev)
            command -v python3 >/dev/null || need+=(python3)
            [ -x "$root/usr/bin/time" ] || need+=(time)
            ;;
        format) command -v clang-format >/dev/null || need+=(clang-format) ;;
        clang) command -v clang++ >/dev/null || need+=(clang) ;;
        cross)
            command -v cmake >/dev/null || need+=(cmake)
            command -v make >/dev/null || need+=(make)
            command -v aarch64-linux-gnu-g++ >/dev/null || need+=(g++-aarch64-linux-gnu)
            command -v qemu-aarch64 >/dev/null || need+=(qemu-user)
            [ -f "$root/usr/lib/aarch64-linux-gnu/libgtest.a" ] || need+=(libgtest-dev:arm64)
            ;;
        locale)
            if ! has_test_locale; then
                want_locale=true
                [ -f "$root/usr/share/i18n/locales/en_US" ] || need+=(locales)
            fi
            ;;
        *)
            echo "install-needs: unknown use '$use' (build, test, bench, format, clang, cross, locale)" >&2
            exit 2
            ;;
    esac
done
[ ${#need[@]} -gt 0 ] || [ "$want_locale" = true ] || exit 0

wanted=("${need[@]}")
[ "$want_locale" = false ] || wanted+=("the locale en_US.UTF-8")
# Every command run as root gets DEBIAN_FRONTEND through env, past sudo's
# environment reset: without it debconf would ask at the set-up of a package
# such as locales (and fall through its front ends without a terminal).
if [ "$(id -u)" -eq 0 ]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null; then
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
    echo "install-needs: please install ${wanted[*]} (apt-get and localedef need root)" >&2
    exit 1
fi
if [ ${#need[@]} -gt 0 ]; then
    # One package list, each package once.
    mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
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
    "${as_root[@]}" apt-get install -y --no-install-recommends "${need[@]}"
fi
if [ "$want_locale" = true ]; then
    echo "install-needs: generating the locale en_US.UTF-8"
    "${as_root[@]}" localedef -i en_US -c -f UTF-8 en_US.UTF-8
fi
