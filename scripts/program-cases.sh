#!/usr/bin/env bash
# program-cases.sh BIN_DIR OUT_DIR: runs a fixed set of program runs (every
# subsystem, the 1-D chain, a volume, an error) with the programs in BIN_DIR,
# each in its own folder under OUT_DIR, and prints a sha256 manifest of every
# file there: the inputs made by make_phantom, every file written, and each
# run's stdout, stderr and exit status. Two builds that write the same bytes
# print the same manifest. EMULATOR, when set, is the command that starts the
# programs (for example "qemu-aarch64 -L /usr/aarch64-linux-gnu").
# The test program_cases (tests/program_cases/) holds every build's manifest to
# the one kept in tests/program_cases/program-cases.sha256. After a deliberate
# change of output, keep the new manifest and commit it with the change, whose
# diff then shows every file that changed (from the top folder, with the
# programs built in build-tests/ by scripts/test.sh):
#   scripts/program-cases.sh build-tests/bin build-tests/program_cases > tests/program_cases/program-cases.sha256
set -euo pipefail
# The manifest's order, and so its bytes, must not follow the caller's collation.
export LC_ALL=C
if [ $# -ne 2 ]; then
    echo "usage: program-cases.sh BIN_DIR OUT_DIR" >&2
    exit 2
fi
bin=$(cd "$1" && pwd)
rm -rf "$2"
mkdir -p "$2"
out=$(cd "$2" && pwd)
read -r -a emulator <<< "${EMULATOR:-}"

# The inputs, small enough for a run under an emulator.
inputs="$out/.inputs"
mkdir -p "$inputs"
"${emulator[@]}" "$bin/make_phantom" "$inputs/img64.img" 64 64
"${emulator[@]}" "$bin/make_phantom" "$inputs/img32.img" 32 32
"${emulator[@]}" "$bin/make_phantom" "$inputs/vol32.img" 32 32 32
"${emulator[@]}" "$bin/make_phantom" "$inputs/img512.img" 512 512
"${emulator[@]}" "$bin/make_phantom" "$inputs/img256.img" 256 256
# 2^19 floats, read as narrow images whose columns are long lines.
"${emulator[@]}" "$bin/make_phantom" "$inputs/narrow.img" 8 65536
"${emulator[@]}" "$bin/make_phantom" "$inputs/narrow4.img" 4 65536

# run CASE PROGRAM ANSWERS [INPUT=SOURCE ...]: the answers are printf's format
# string, one line per question; the inputs are copied into the case's folder,
# each SOURCE from .inputs (or, as ../CASE/FILE, from an earlier case's folder).
run() {
    local name=$1 program=$2 answers=$3
    shift 3
    local dir="$out/$name"
    mkdir -p "$dir"
    for input in "$@"; do cp "$inputs/${input#*=}" "$dir/${input%%=*}"; done
    local status=0
    # shellcheck disable=SC2059
    (cd "$dir" && printf "$answers" | "${emulator[@]}" "$bin/$program" > stdout 2> stderr) || status=$?
    echo "$status" > "$dir/status"
}

# Every default: enough iterations for line-search trials that the smaller sizes
# never meet. By far the longest run (minutes under an emulator), it runs beside
# all the others, each in its own folder. It is a job of its own process group,
# so that when this script ends early (a step that fails, a signal) the run and
# its program end with it instead of writing on into the folder.
set -m
run tvwcg_1d_256 tvwcg_1d '' n012.img=img256.img &
longest=$!
set +m
trap 'kill -- -"$longest" 2> /dev/null || true' EXIT

run dwt2d dwt2d '\n\n\n64\n64\n4\n-3\n' n010.img=img64.img
run mra_threshold mra_threshold '\n\n64\n64\n6\n-2\n10\n' n010.img=img64.img
# Sizes past the kernels' caches: the wavelet levels in place, the FFT's long rows.
run dwt2d_512 dwt2d '\n\n\n512\n512\n8\n-4\n' n010.img=img512.img
run mra_threshold_512x256 mra_threshold '\n\n512\n256\n12\n-5\n5\n' n010.img=img512.img
run psf_2d_512 psf_2d '\n512\n512\n300\n200\n\n\n'
run acq_1d acq_1d '\n\n64\n64\n\n\n' n012.img=img64.img
run acq_2d acq_2d '\n\n64\n64\n\n\n' n012.img=img64.img
# Answers ended by "\r\n", the empty ones among them on questions whose default counts.
run acq_2d_crlf acq_2d '\r\n\r\n64\r\n64\r\n\r\n\r\n' n012.img=img64.img
run acq_3d acq_3d '\n\n32\n32\n32\n\n\n' n020.img=vol32.img
run linrec_1d linrec_1d '\n\n64\n64\n\n\n' n012.img=img64.img
run linrec_2d linrec_2d '\n\n64\n64\n\n\n' n012.img=img64.img
run linrec_3d linrec_3d '\n\n32\n32\n32\n\n\n' n020.img=vol32.img
run psf_2d psf_2d '\n64\n64\n20\n40\n\n\n'
run psf_wavelet psf_wavelet '\n64\n64\n8\n24\n\n\n8\n-2\n'
run pocs_1d pocs_1d '\n\n64\n64\n\n\n\n12\n' n012.img=img64.img
run pocs_2d pocs_2d '\n\n64\n64\n\n\n\n12\n' n012.img=img64.img
run pocs_3d pocs_3d '\n\n32\n32\n32\n\n\n\n3\n' n020.img=vol32.img
run pocs_wav_1d pocs_wav_1d '\n\n64\n64\n\n\n\n4\n-3\n11\n' n012.img=img64.img
run pocs_wav_2d pocs_wav_2d '\n\n64\n64\n\n\n\n8\n-2\n11\n' shepp.img=img64.img
run pocs_wav_3d pocs_wav_3d '\n\n32\n32\n32\n\n\n\n6\n-2\n3\n' n020.img=vol32.img
run tvpocs_1d_thr tvpocs_1d_thr '\n\n64\n64\n\n\n\n12\n3\n' shepp.img=img64.img
run tvpocs_2d_thr tvpocs_2d_thr '\n\n64\n64\n\n\n\n12\n1\n' shepp.img=img64.img
run tvpocs_1d tvpocs_1d '\n\n64\n64\n\n\n12\n2\n' shepp.img=img64.img
run tvpocs_2d tvpocs_2d '\n\n64\n64\n\n\n12\n0\n' shepp.img=img64.img
run tvwcg_1d tvwcg_1d '\n\n64\n64\n\n\n\n\n8\n3\n' n012.img=img64.img
run tvwcg_1d_thr tvwcg_1d_thr '\n\n64\n64\n\n\n\n8\n0\n' n012.img=img64.img
run tvwcg_2d_thr tvwcg_2d_thr '\n\n64\n64\n\n\n\n8\n2\n' n012.img=img64.img
run tvwcg_2d tvwcg_2d '\n\n32\n32\n\n\n\n8\n3\n' shepp.img=img32.img
run missing_input pocs_2d '\n\n64\n64\n'
# Long columns, each way the FFT takes them: four side by side in one tile and
# in three sweeps (both directions), one in three sweeps, two through a copy.
run acq_2d_4x65536 acq_2d '\n\n4\n65536\n\n\n' n012.img=narrow4.img
run pocs_2d_4x131072 pocs_2d '\n\n4\n131072\n\n\n\n2\n' n012.img=narrow.img
run acq_2d_1x524288 acq_2d '\n\n1\n524288\n\n\n' n012.img=narrow.img
run acq_2d_2x262144 acq_2d '\n\n2\n262144\n\n\n' n012.img=narrow.img

# The 1-D chain: each program reads what an earlier one wrote, all at their defaults.
chain="$out/signal1d"
mkdir -p "$chain"
for program in sig_make sig_make_noisy sig_l2 sig_soft sig_l1approx sig_samp_equal sig_samp_graded \
    sig_samp_random sig_intuitive sig_pocs; do
    status=0
    (cd "$chain" && "${emulator[@]}" "$bin/$program" < /dev/null > "$program.stdout" 2> "$program.stderr") || status=$?
    echo "$status" > "$chain/$program.status"
done

# A long signal: one line in one tile, forward and back.
run sig_make_65536 sig_make '\n65536\n'
run sig_samp_equal_65536 sig_samp_equal '\n\n65536\n' n001.txt=../sig_make_65536/n001.txt

# A threshold of the whole largest value, which that value just reaches.
run sig_intuitive_ratio1 sig_intuitive '\n\n\n\n1.0\n' n001.txt=../signal1d/n001.txt

wait "$longest"
# Reaped: its group is no longer ours to signal.
trap - EXIT
cd "$out"
find . -type f -print0 | sort -z | xargs -0 sha256sum
