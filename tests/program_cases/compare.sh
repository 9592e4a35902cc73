#!/usr/bin/env bash
# compare.sh KEPT OUT COMMAND [ARG ...]: runs COMMAND, which prints a manifest
# (in the test program_cases: scripts/program-cases.sh BIN_DIR OUT, through
# EMULATOR when set), writes what it printed to OUT.sha256 and compares that
# with the kept manifest KEPT. On a difference it lists the lines that differ,
# which name the files, and leaves the run's files in OUT for a look. A command
# that fails fails the comparison, whatever it printed, and says so. The command
# runs in the caller's locale, so that a manifest whose order followed the
# collation would show here.
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: compare.sh KEPT OUT COMMAND [ARG ...]" >&2
    exit 2
fi
kept=$1 out=$2
shift 2
manifest="$out.sha256"
status=0
"$@" > "$manifest" || status=$?
# Bytes compared as bytes, whatever the caller's locale.
export LC_ALL=C
if [ "$status" -ne 0 ]; then
    echo "the command that runs the programs and lists their files failed (status $status): $*"
    echo "what it printed is $manifest, the run's files are in $out"
    exit 1
fi
if cmp -s "$kept" "$manifest"; then
    echo "$(wc -l < "$manifest") files, each as the kept manifest has it"
    exit 0
fi
echo "the program runs differ from the kept manifest $kept in these lines:"
diff --old-line-format='  kept: %L' --new-line-format='  run:  %L' --unchanged-line-format='' "$kept" "$manifest" || true
echo "the run's files are in $out, its manifest is $manifest;"
echo "a deliberate change is kept with the command in the header of scripts/program-cases.sh"
exit 1
