#!/usr/bin/env bash
# cases_script_test.sh WORK: what scripts/program-cases.sh promises of the runs
# it starts, tried with a folder of fake programs in WORK. The background run
# (tvwcg_1d) blocks, and the test waits on files that the fakes write, not on
# time, but for a bound on how long a killed process takes to go (and three
# seconds in which a program that must live on is not signalled):
# - a step that fails ends the script, and the background run's whole group ends
#   with it (a program it started as well as the job);
# - so does a signal to the script;
# - a group whose job the script has reaped is not signalled when the script
#   ends, whatever is left in it.
set -euo pipefail
export LC_ALL=C
script="$(cd "$(dirname "$0")/../../scripts" && pwd)/program-cases.sh"
work=$1
rm -rf "$work"
mkdir -p "$work/bin"
cd "$work"

# Every program the script runs, as a fake that ends at once; make_phantom and
# sig_make make empty inputs.
for program in dwt2d mra_threshold psf_2d psf_wavelet acq_1d acq_2d acq_3d linrec_1d linrec_2d linrec_3d pocs_1d \
    pocs_2d pocs_3d pocs_wav_1d pocs_wav_2d pocs_wav_3d tvpocs_1d_thr tvpocs_2d_thr tvpocs_1d tvpocs_2d tvwcg_1d_thr \
    tvwcg_2d_thr tvwcg_2d sig_make sig_make_noisy sig_l2 sig_soft sig_l1approx sig_samp_equal sig_samp_graded \
    sig_samp_random sig_intuitive sig_pocs; do
    printf '#!/bin/sh\nexit 0\n' > "bin/$program"
done
printf '#!/bin/sh\n: > "$1"\n' > bin/make_phantom
printf '#!/bin/sh\n: > n001.txt\n' > bin/sig_make  # the input of a later run
# tvwcg_1d, as the background run (in its folder tvwcg_1d_256): a program it
# starts (a grandchild of the job), whose pid it leaves in WORK/slow.pid; then it
# blocks, or (with WORK/quick) ends and leaves that program running.
cat > bin/tvwcg_1d <<FAKE
#!/bin/sh
[ "\$(basename "\$PWD")" = tvwcg_1d_256 ] || exit 0
sleep 1000 &
echo \$! > "$work/slow.pid.new" && mv "$work/slow.pid.new" "$work/slow.pid"
[ -e "$work/quick" ] && exit 0
wait
FAKE
chmod +x bin/*

failures=0
fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

# Waits until WORK/slow.pid exists, at most a minute.
await_slow() {
    for _ in $(seq 600); do
        [ -e slow.pid ] && return 0
        sleep 0.1
    done
    return 1
}

# Whether the process is gone within ten seconds of its kill.
gone() {
    for _ in $(seq 100); do
        kill -0 "$1" 2> /dev/null || return 0
        sleep 0.1
    done
    return 1
}

# 1. The first dwt2d waits for the background run's program, then takes away
# the next run's input, so that the script's next step (a copy) fails.
rm -f slow.pid quick
printf '#!/bin/sh\nwhile [ ! -e "%s/slow.pid" ]; do sleep 0.1; done\nrm -f ../.inputs/img64.img\n' "$work" > bin/dwt2d
status=0
"$script" "$PWD/bin" out-failed > failed.manifest 2> failed.err || status=$?
[ "$status" -ne 0 ] || fail "a failed step: the script ended with status 0"
if ! await_slow; then
    fail "a failed step: the background run never started its program"
elif ! gone "$(cat slow.pid)"; then
    fail "a failed step: the background run's program $(cat slow.pid) is still running"
    kill "$(cat slow.pid)" 2> /dev/null || true
fi
printf '#!/bin/sh\nexit 0\n' > bin/dwt2d

# 2. A signal to the script while the background run blocks.
rm -f slow.pid
"$script" "$PWD/bin" out-signalled > signalled.manifest 2> signalled.err &
pid=$!
if ! await_slow; then
    fail "a signal: the background run never started its program"
    kill "$pid" 2> /dev/null || true
else
    kill -TERM "$pid"
    wait "$pid" 2> /dev/null || true
    if ! gone "$(cat slow.pid)"; then
        fail "a signal: the background run's program $(cat slow.pid) is still running"
        kill "$(cat slow.pid)" 2> /dev/null || true
    fi
fi

# 3. The background run ends and leaves its program; the script completes and
# must not signal that group once it has reaped the run.
rm -f slow.pid
touch quick
status=0
"$script" "$PWD/bin" out-complete > complete.manifest 2> complete.err || status=$?
[ "$status" -eq 0 ] || fail "a complete run: status $status: $(cat complete.err)"
if ! [ -e slow.pid ]; then
    fail "a complete run: the background run never started its program"
else
    # A signal sent at the script's end may land a moment later: the program
    # must still be there three seconds on.
    slow=$(cat slow.pid)
    sleep 3
    if kill -0 "$slow" 2> /dev/null; then
        kill "$slow"
    else
        fail "a complete run: the script signalled the reaped run's group"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures of the script's promises were broken"
    exit 1
fi
echo "the script ends its background run with a failed step or a signal, and leaves a reaped run's group alone"
