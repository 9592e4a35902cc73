#!/bin/sh
# Peak resident memory of pocs_wav_3d at its default size (256 × 256 × 256,
# filter length 4, depth -4, 20 iterations) on a sphere phantom.
# Usage: bench/pocs_wav_3d_memory.sh [build-dir]   (needs /usr/bin/time and python3)
set -e
bin=$(cd "${1:-build}" && pwd)/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
from array import array
n = 256
row = array('f', [0.0]) * n
with open('n020.img', 'wb') as out:
    for z in range(n):
        for y in range(n):
            r = row[:]
            for x in range(n):
                if (x - 128) ** 2 + (y - 128) ** 2 + (z - 128) ** 2 < 90 ** 2:
                    r[x] = 1.0
            r.tofile(out)
PY
printf '\n\n\n\n\n\n\n\n\n\n\n' > answers.txt
/usr/bin/time -v "$bin/pocs_wav_3d" < answers.txt > out.txt 2> err.txt || { cat err.txt; exit 1; }
grep -E 'Maximum resident set size|Elapsed' err.txt
