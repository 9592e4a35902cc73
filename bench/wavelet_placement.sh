#!/usr/bin/env bash
# The multi-level analysis and synthesis (depth -4) of 512², 1024² and 2048²
# images, filters 4 and 8, wherever the image lies: per case, the median
# analysis, the median and the slowest synthesis in ns per pixel and the ratio
# of the slowest synthesis to the median analysis, once over the image starts
# 0, 8, ..., 3072 bytes past a 2 MiB boundary (one process,
# bench_wavelet_placement) and once with the image as the first array of a
# fresh process (`processes` runs of wavelet_fresh per case, in turn over the
# cases, so that a busy machine slows them alike).
# Usage: bench/wavelet_placement.sh [benchmark folder, default build-bench/bench]
#        [processes per case, default 10]
# (pin it to a core on a shared machine: taskset -c 7 bench/wavelet_placement.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build-bench/bench}")
processes=${2:-10}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bin/bench_wavelet_placement" --benchmark_format=json >"$dir/sweep.json"
for ((p = 0; p < processes; ++p)); do
    for n in 512 1024 2048; do
        for filter in 4 8; do
            "$bin/wavelet_fresh" "$n" "$filter" >>"$dir/fresh.txt"
        done
    done
done

python3 - "$dir/sweep.json" "$dir/fresh.txt" <<'PY'
import json, statistics, sys
rows = []
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    args = dict(part.split(":") for part in b["name"].split("/")[1:] if ":" in part)
    rows.append((f"{args['n']}² filter {args['filter']}, starts 0…3072 past 2 MiB",
                 b["analysis_median_ns"], b["synthesis_median_ns"], b["synthesis_slowest_ns"],
                 f"slowest at byte {b['slowest_at_byte']:.0f}"))
fresh = {}
for line in open(sys.argv[2]):
    n, filter, analysis, synthesis, page_offset = line.split()
    fresh.setdefault((int(n), int(filter)), []).append((float(analysis), float(synthesis), page_offset))
for (n, filter), runs in sorted(fresh.items()):
    offsets = ",".join(sorted({r[2] for r in runs}))
    rows.append((f"{n}² filter {filter}, first vector of {len(runs)} fresh processes",
                 statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs),
                 max(r[1] for r in runs), f"page offset {offsets}"))
print(f"{'case':<52} {'analysis':>9} {'synthesis':>9} {'synthesis':>9} {'ratio':>6}")
print(f"{'':<52} {'median':>9} {'median':>9} {'slowest':>9}")
for case, analysis, median, slowest, note in rows:
    print(f"{case:<52} {analysis:9.2f} {median:9.2f} {slowest:9.2f} {slowest / analysis:6.2f}  {note}")
PY
