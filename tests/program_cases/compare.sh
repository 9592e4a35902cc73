#!/usr/bin/env bash
# compare.sh KEPT BIN_DIR OUT_DIR: runs scripts/program-cases.sh with the programs
# in BIN_DIR (through EMULATOR, when set) into OUT_DIR, writes its manifest to
# OUT_DIR.sha256 and compares it with the kept manifest KEPT. On a difference it
# lists the lines that differ, which name the files, and leaves the run's files
# in place for a look.
set -euo pipefail
# Bytes compared as bytes, whatever the caller's locale.
export LC_ALL=C
if [ $# -ne 3 ]; then
    echo "usage: compare.sh KEPT BIN_DIR OUT_DIR" >&2
    exit 2
fi
kept=$1 out=$3
manifest="$out.sha256"
"$(dirname "$0")/../../scripts/program-cases.sh" "$2" "$out" > "$manifest"
if cmp -s "$kept" "$manifest"; then
    echo "$(wc -l < "$manifest") files, each as the kept manifest has it"
    exit 0
fi
echo "the program runs differ from the kept manifest $kept in these lines:"
diff --old-line-format='  kept: %L' --new-line-format='  run:  %L' --unchanged-line-format='' "$kept" "$manifest" || true
echo "the run's files are in $out, its manifest is $manifest;"
echo "a deliberate change is kept with the command in the header of scripts/program-cases.sh"
exit 1
