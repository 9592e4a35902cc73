#!/usr/bin/env bash
# install_needs_test.sh WORK: what scripts/install-needs.sh runs to install what
# is missing, tried with fakes in WORK/bin, the only folder on its PATH, and with
# WORK/root as the root under which it looks for files (INSTALL_NEEDS_ROOT), so
# that only the commands and files a case gives it are there and nothing is
# installed. The fakes of apt-get, dpkg, localedef and sudo write their
# arguments, and apt-get, dpkg and localedef the DEBIAN_FRONTEND they were
# given, to WORK/<case>.log:
# - as root (id -u printing 0) every command, apt-get's, dpkg's and localedef's,
#   gets DEBIAN_FRONTEND=noninteractive, and the missing packages, one or more,
#   are installed in one sorted list after an update;
# - as a user, sudo is given the same commands with env in front;
# - each file the uses need is looked for, and its package installed only when
#   it is missing;
# - a package of arm64 is installed after dpkg is told of that architecture,
#   unless it knows it already;
# - with nothing missing, nothing is run.
set -euo pipefail
export LC_ALL=C
unset DEBIAN_FRONTEND  # only what the script passes may reach the fakes
script="$(cd "$(dirname "$0")/../../scripts" && pwd)/install-needs.sh"
bash=$BASH
work=$1
rm -rf "$work"
mkdir -p "$work/bin" "$work/root"
cd "$work"

# The tools the script calls on these paths, as they are.
for tool in env sort grep; do
    ln -s "$(command -v "$tool")" "bin/$tool"
done
# fake NAME: a command that writes its name, the DEBIAN_FRONTEND it was given
# and its arguments to the case's log.
fake() {
    printf '#!/bin/sh\necho "%s DEBIAN_FRONTEND=${DEBIAN_FRONTEND-unset} $*" >> "%s/$CASE.log"\n' "$1" "$work" > "bin/$1"
    chmod +x "bin/$1"
}
fake apt-get
fake localedef
# dpkg prints the foreign architectures kept in the fake root (where the real
# one keeps them too) and writes any other call to the case's log.
arch_file="$work/root/var/lib/dpkg/arch"
cat > bin/dpkg <<EOF
#!/bin/sh
if [ "\$1" = --print-foreign-architectures ]; then
    [ ! -f "$arch_file" ] || while read -r arch; do echo "\$arch"; done < "$arch_file"
    exit 0
fi
echo "dpkg DEBIAN_FRONTEND=\${DEBIAN_FRONTEND-unset} \$*" >> "$work/\$CASE.log"
EOF
chmod +x bin/dpkg
# sudo writes its arguments and runs them, as the real one would.
printf '#!/bin/sh\necho "sudo $*" >> "%s/$CASE.log"\nexec "$@"\n' "$work" > bin/sudo
chmod +x bin/sudo

# What a case's machine has besides the fakes above; each case starts with none.
# with_tools NAME...: commands that are there (and do nothing).
# with_files PATH...: files under the fake root, executable (as /usr/bin/time
# must be).
# with_foreign ARCH...: the foreign architectures dpkg knows.
present_tools=()
with_tools() {
    local tool
    for tool in "$@"; do
        printf '#!/bin/sh\nexit 0\n' > "bin/$tool"
        chmod +x "bin/$tool"
        present_tools+=("$tool")
    done
}
with_files() {
    local file
    for file in "$@"; do
        mkdir -p "root/$(dirname "$file")"
        : > "root/$file"
        chmod +x "root/$file"
    done
}
with_foreign() {
    mkdir -p root/var/lib/dpkg
    printf '%s\n' "$@" > root/var/lib/dpkg/arch
}
bare() {
    local tool
    for tool in "${present_tools[@]}"; do
        rm -f "bin/$tool"
    done
    present_tools=()
    rm -rf root
    mkdir root
}

failures=0
# expect CASE UID WANTED USE...: the script run as the user UID for the uses
# ends with status 0, and the case's log holds the lines of WANTED, in order.
# The machine is bare again afterwards.
expect() {
    local case=$1 uid=$2 wanted=$3
    shift 3
    printf '#!/bin/sh\necho %s\n' "$uid" > bin/id
    chmod +x bin/id
    local status=0
    : > "$case.log"
    CASE=$case PATH="$work/bin" INSTALL_NEEDS_ROOT="$work/root" "$bash" "$script" "$@" > "$case.out" 2>&1 \
        || status=$?
    if [ "$status" -ne 0 ] || [ "$(cat "$case.log")" != "$wanted" ]; then
        echo "FAILED: $case: status $status; printed:"
        sed 's/^/    /' "$case.out"
        echo "  ran:"
        sed 's/^/    /' "$case.log"
        echo "  wanted:"
        printf '%s\n' "$wanted" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
    bare
}

update="apt-get DEBIAN_FRONTEND=noninteractive update"
install="apt-get DEBIAN_FRONTEND=noninteractive install -y --no-install-recommends"
expect root 0 "$update
$install clang clang-format" format clang
expect user 1000 "sudo env DEBIAN_FRONTEND=noninteractive apt-get update
$update
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang clang-format
$install clang clang-format" format clang
expect one-missing 0 "$update
$install clang-format" format

# The files looked for, each missing or there.
expect bench-bare 0 "$update
$install cmake g++ libbenchmark-dev libfftw3-dev make python3 time" bench
with_tools g++ cmake make python3
with_files usr/include/benchmark/benchmark.h usr/include/fftw3.h
expect bench-without-time 0 "$update
$install time" bench
with_tools g++ cmake make
expect test-without-gtest 0 "$update
$install libgtest-dev" test

# The arm64 packages come from dpkg's architecture arm64, which is added first
# where dpkg lacks it (another foreign architecture does not count).
with_foreign i386
expect cross-new-architecture 0 "dpkg DEBIAN_FRONTEND=noninteractive --add-architecture arm64
$update
$install cmake g++-aarch64-linux-gnu libgtest-dev:arm64 make qemu-user" cross
with_tools cmake make aarch64-linux-gnu-g++ qemu-aarch64
with_foreign i386 arm64
expect cross-known-architecture 0 "$update
$install libgtest-dev:arm64" cross

# The locale is generated as root too, with its package first where the machine
# lacks its source; without the command locale none is listed.
generate="localedef DEBIAN_FRONTEND=noninteractive -i en_US -c -f UTF-8 en_US.UTF-8"
with_files usr/share/i18n/locales/en_US
expect locale 0 "$generate" locale
expect locale-without-source 0 "$update
$install locales
$generate" locale

with_tools clang-format
expect nothing-missing 0 "" format
with_tools g++ cmake make python3 clang-format aarch64-linux-gnu-g++ qemu-aarch64
with_files usr/include/gtest/gtest.h usr/include/benchmark/benchmark.h usr/include/fftw3.h usr/bin/time \
    usr/lib/aarch64-linux-gnu/libgtest.a
expect everything-there 0 "" build test bench format cross

if [ "$failures" -ne 0 ]; then
    echo "$failures of the set-up script's cases ran other commands than wanted"
    exit 1
fi
echo "the set-up script installs what is missing, and only that, with DEBIAN_FRONTEND=noninteractive, as root and through sudo"
