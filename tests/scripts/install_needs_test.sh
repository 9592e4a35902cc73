#!/usr/bin/env bash
# install_needs_test.sh WORK: what scripts/install-needs.sh runs to install what
# is missing, tried with fakes in WORK/bin, the only folder on its PATH, so that
# the commands it looks for are missing and nothing is installed. The fakes of
# apt-get, localedef and sudo write their arguments, and apt-get and localedef
# the DEBIAN_FRONTEND they were given, to WORK/<case>.log:
# - as root (id -u printing 0) every command, apt-get's and localedef's, gets
#   DEBIAN_FRONTEND=noninteractive, and the missing packages are installed in
#   one sorted list after an update;
# - as a user, sudo is given the same commands with env in front;
# - with nothing missing, nothing is run.
set -euo pipefail
export LC_ALL=C
unset DEBIAN_FRONTEND  # only what the script passes may reach the fakes
script="$(cd "$(dirname "$0")/../../scripts" && pwd)/install-needs.sh"
bash=$BASH
work=$1
rm -rf "$work"
mkdir -p "$work/bin"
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
# sudo writes its arguments and runs them, as the real one would.
printf '#!/bin/sh\necho "sudo $*" >> "%s/$CASE.log"\nexec "$@"\n' "$work" > bin/sudo
chmod +x bin/sudo

failures=0
# expect CASE UID WANTED USE...: the script run as the user UID for the uses
# ends with status 0, and the case's log holds the lines of WANTED, in order.
expect() {
    local case=$1 uid=$2 wanted=$3
    shift 3
    printf '#!/bin/sh\necho %s\n' "$uid" > bin/id
    chmod +x bin/id
    local status=0
    : > "$case.log"
    CASE=$case PATH="$work/bin" "$bash" "$script" "$@" > "$case.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || [ "$(cat "$case.log")" != "$wanted" ]; then
        echo "FAILED: $case: status $status; printed:"
        sed 's/^/    /' "$case.out"
        echo "  ran:"
        sed 's/^/    /' "$case.log"
        echo "  wanted:"
        printf '%s\n' "$wanted" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

install="install -y --no-install-recommends clang clang-format"
expect root 0 "apt-get DEBIAN_FRONTEND=noninteractive update
apt-get DEBIAN_FRONTEND=noninteractive $install" format clang
expect user 1000 "sudo env DEBIAN_FRONTEND=noninteractive apt-get update
apt-get DEBIAN_FRONTEND=noninteractive update
sudo env DEBIAN_FRONTEND=noninteractive apt-get $install
apt-get DEBIAN_FRONTEND=noninteractive $install" format clang
# The locale is generated as root too (with its package first where the
# machine lacks its source); without the command locale none is listed.
generate="localedef DEBIAN_FRONTEND=noninteractive -i en_US -c -f UTF-8 en_US.UTF-8"
if [ -f /usr/share/i18n/locales/en_US ]; then
    expect locale 0 "$generate" locale
else
    expect locale 0 "apt-get DEBIAN_FRONTEND=noninteractive update
apt-get DEBIAN_FRONTEND=noninteractive install -y --no-install-recommends locales
$generate" locale
fi
printf '#!/bin/sh\nexit 0\n' > bin/clang-format
chmod +x bin/clang-format
expect nothing-missing 0 "" format

if [ "$failures" -ne 0 ]; then
    echo "$failures of the set-up script's cases ran other commands than wanted"
    exit 1
fi
echo "the set-up script installs what is missing with DEBIAN_FRONTEND=noninteractive, as root and through sudo"
