#!/usr/bin/env bash
# Peak resident memory of pocs_3d at its defaults (256 × 256 × 256, 20 iterations)
# against the seven arrays of 16,777,216 doubles it holds while sampling and
# iterating (896 MiB). Needs about 2.5 GB of free disk for the run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin/make_phantom" "$dir/n020.img" 256 256 256
python3 - "$(realpath "$bin/pocs_3d")" "$dir" <<'PY'
import resource, subprocess, sys, time
start = time.time()
subprocess.run([sys.argv[1]], cwd=sys.argv[2], input=b"", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
               check=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"pocs_3d 256^3, 20 iterations: {time.time() - start:.1f} s, peak resident {peak:.0f} MiB, "
      f"{peak / 896:.3f} x the 896 MiB of its arrays")
PY
