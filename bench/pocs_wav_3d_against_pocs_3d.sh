#!/usr/bin/env bash
# pocs_wav_3d against pocs_3d on the phantom volume, both given the same answers
# (the file and the sizes; every other parameter at its default: rate 0.25, half
# width 0.5, threshold 0.01, 20 iterations, and for the wavelet program filter
# length 4 and depth -4): the whole-process time and the peak resident memory of
# each, as bench/program_timing.py measures them, the peak also against the seven
# arrays of side³ doubles that each holds while sampling and iterating (896 MiB
# at 256), and the ratio of the times. The two run in turn, `rounds` times, and
# the fastest run of each counts, so that a busy machine slows both alike. One
# run folder exists at a time (about 2.5 GB at 256).
# Usage: bench/pocs_wav_3d_against_pocs_3d.sh [side, default 256]
#        [programs folder, default build/bin] [rounds, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
side=${1:-256}
bin=$(realpath "${2:-build/bin}")
rounds=${3:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin/make_phantom" "$dir/n020.img" "$side" "$side" "$side"

# measure PROGRAM RUN ANSWER...: prints the seconds and the peak resident KiB of
# one run of the program with the answers, one a line (the peak the program's
# own, as GNU time reports it, not that of a child of Python), then removes its
# run folder RUN.
measure() {
    local program=$1 run=$2
    shift 2
    python3 - "$PWD/bench" "$bin/$program" "$dir" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from program_timing import measure
seconds, peak = measure(sys.argv[2], sys.argv[4:], sys.argv[3])
print(f"{seconds:.2f} {peak}")
PY
    rm -rf "${dir:?}/$run"
}

# File, default folder, width, height, depth; then the defaults of the rest.
image_answers=(n020.img "" "$side" "$side" "$side" "" "" "" "")
wavelet_answers=(n020.img "" "$side" "$side" "$side" "" "" "" "" "" "")
t_image=1e30
t_wavelet=1e30
for ((round = 0; round < rounds; ++round)); do
    read -r t peak_image < <(measure pocs_3d n022 "${image_answers[@]}")
    t_image=$(python3 -c "import sys; print(min(float(sys.argv[1]), float(sys.argv[2])))" "$t_image" "$t")
    read -r t peak_wavelet < <(measure pocs_wav_3d n023 "${wavelet_answers[@]}")
    t_wavelet=$(python3 -c "import sys; print(min(float(sys.argv[1]), float(sys.argv[2])))" "$t_wavelet" "$t")
done
python3 - "$side" "$t_image" "$peak_image" "$t_wavelet" "$peak_wavelet" <<'PY'
import sys
side = int(sys.argv[1])
arrays_kib = 7 * side**3 * 8 // 1024
rows = [("pocs_3d", float(sys.argv[2]), int(sys.argv[3])), ("pocs_wav_3d", float(sys.argv[4]), int(sys.argv[5]))]
for name, seconds, peak in rows:
    print(f"{name:<11} {side}^3: {seconds:8.2f} s, peak resident {peak:9d} KiB, "
          f"{peak / arrays_kib:.3f} x the {arrays_kib / 1024:g} MiB of its arrays")
print(f"pocs_wav_3d / pocs_3d: {rows[1][1] / rows[0][1]:.3f}")
PY
