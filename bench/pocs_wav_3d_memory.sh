#!/bin/sh
# Peak resident memory of pocs_wav_3d at its default size (256 × 256 × 256,
# filter length 4, depth -4, 20 iterations) on the phantom volume. Needs about
# 2.5 GB of free disk for the run folder.
# Usage: bench/pocs_wav_3d_memory.sh [build-dir]   (needs /usr/bin/time)
set -e
bin=$(cd "${1:-build}" && pwd)/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/make_phantom" n020.img 256 256 256
printf '\n\n\n\n\n\n\n\n\n\n\n' > answers.txt
/usr/bin/time -v "$bin/pocs_wav_3d" < answers.txt > out.txt 2> err.txt || { cat err.txt; exit 1; }
grep -E 'Maximum resident set size|Elapsed' err.txt
