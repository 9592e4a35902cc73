#!/usr/bin/env bash
# compare_test.sh WORK: the comparison that program_cases rests on, tried on a
# small manifest in WORK. The manifest as it was kept passes; a kept manifest
# with a line removed, one added or one changed fails and names that line; so
# does a run that fails, even when what it printed matches.
set -euo pipefail
export LC_ALL=C
compare="$(cd "$(dirname "$0")" && pwd)/compare.sh"
work=$1
rm -rf "$work"
mkdir -p "$work"
cd "$work"

sum_a=$(printf a | sha256sum | cut -d' ' -f1)
sum_b=$(printf b | sha256sum | cut -d' ' -f1)
sum_c=$(printf c | sha256sum | cut -d' ' -f1)
printf '%s  ./one/n001.txt\n%s  ./one/status\n%s  ./two/stdout\n' "$sum_a" "$sum_b" "$sum_c" > run.sha256

failures=0
# expect NAME STATUS TEXT KEPT COMMAND...: compare.sh with the kept manifest
# KEPT ends with STATUS and prints TEXT (a fixed string) in its report, and
# every line of the variable ALSO as well.
ALSO=""
expect() {
    local name=$1 want=$2 text=$3 kept=$4
    shift 4
    local status=0 missing=""
    "$compare" "$kept" "$name" "$@" > "$name.report" 2>&1 || status=$?
    while IFS= read -r line; do
        if [ -n "$line" ] && ! grep -qxF -- "$line" "$name.report"; then missing="$missing [$line]"; fi
    done <<< "$ALSO"
    if [ "$status" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$name.report"; } || [ -n "$missing" ]; then
        echo "FAILED: $name: status $status (wanted $want), missing:$missing; report:"
        sed 's/^/    /' "$name.report"
        failures=$((failures + 1))
    fi
}

cp run.sha256 kept-same.sha256
sed '2d' run.sha256 > kept-removed.sha256
{ cat run.sha256; printf '%s  ./two/stderr\n' "$sum_a"; } > kept-added.sha256
sed "3s/^$sum_c/$sum_a/" run.sha256 > kept-changed.sha256

expect same 0 "3 files, each as the kept manifest has it" kept-same.sha256 cat run.sha256
# A difference says where the run's files are and how a deliberate change is kept.
for name in removed added changed; do
    ALSO="the run's files are in $name, its manifest is $name.sha256;
a deliberate change is kept with the command in the header of scripts/program-cases.sh"
    case $name in
        removed) expect removed 1 "  run:  $sum_b  ./one/status" kept-removed.sha256 cat run.sha256 ;;
        added) expect added 1 "  kept: $sum_a  ./two/stderr" kept-added.sha256 cat run.sha256 ;;
        changed) expect changed 1 "  kept: $sum_a  ./two/stdout" kept-changed.sha256 cat run.sha256 ;;
    esac
done
ALSO=""
expect changed_run 1 "  run:  $sum_c  ./two/stdout" kept-changed.sha256 cat run.sha256
ALSO="what it printed is failed_run.sha256, the run's files are in failed_run"
expect failed_run 1 "the command that runs the programs and lists their files failed (status 3)" kept-same.sha256 \
    sh -c 'cat run.sha256; exit 3'
# The command runs in the caller's locale (here C.UTF-8, which every Debian
# has): the comparison's own C would hide a manifest listed in a collation's order.
ALSO=""
printf 'LC_ALL=C.UTF-8\n' > kept-locale.sha256
LC_ALL=C.UTF-8 expect caller_locale 0 "1 files, each as the kept manifest has it" kept-locale.sha256 \
    sh -c 'echo "LC_ALL=$LC_ALL"'

if [ "$failures" -ne 0 ]; then
    echo "$failures of the comparison's cases went wrong"
    exit 1
fi
echo "the comparison passes the kept manifest and fails each changed one"
