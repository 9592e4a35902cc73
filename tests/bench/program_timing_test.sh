#!/usr/bin/env bash
# program_timing_test.sh PROBE WORK: measure() of bench/program_timing.py on the
# probe told by its answers to hold 64 MiB and sleep 0.3 s, run in WORK: the
# seconds and the peak are at least those, and not wildly more (the probe's and
# GNU time's start add a few MiB and tenths of a second). Without python3 or GNU
# time, which the benchmarks' scripts need and a machine set up for the tests
# alone may lack, it ends with 77, which ctest reports as skipped.
set -euo pipefail
probe=$1
work=$2
bench="$(cd "$(dirname "$0")/../../bench" && pwd)"
for need in python3 /usr/bin/time; do
    if ! command -v "$need" >/dev/null; then
        echo "skipped: no $need here (scripts/install-needs.sh bench brings it)"
        exit 77
    fi
done
rm -rf "$work"
mkdir -p "$work"

python3 - "$bench" "$probe" "$work" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from program_timing import measure

MIB, SECONDS = 64, 0.3
seconds, peak = measure(sys.argv[2], [str(MIB), str(int(SECONDS * 1000))], sys.argv[3])
print(f"the probe of {MIB} MiB and {SECONDS} s: {seconds:.3f} s, peak {peak} KiB")
failed = False
# Twenty times the sleep and twice the memory: room for a busy machine and the
# sanitizers' own memory, and none for a figure in another unit.
if not SECONDS <= seconds < 20 * SECONDS:
    print(f"FAILED: {seconds:.3f} s, wanted from {SECONDS} s to under {20 * SECONDS:g} s")
    failed = True
if not MIB * 1024 <= peak < 2 * MIB * 1024:
    print(f"FAILED: a peak of {peak} KiB, wanted from {MIB * 1024} KiB to under {2 * MIB * 1024} KiB")
    failed = True
sys.exit(1 if failed else 0)
PY
