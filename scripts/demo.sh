#!/usr/bin/env bash
# Builds the suite, makes a 256 × 256 Shepp–Logan phantom as n012.img in the run
# folder build/demo/ and runs pocs_2d there with every default: the folder
# build/demo/n014 then holds the 36 snapshot images and n014_rmse.txt.
# Installs what a fresh Debian machine lacks first (the tests are not built:
# scripts/test.sh builds them in build-tests/).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-needs.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCSMRI_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc)"

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo"
build/bin/make_phantom "$demo/n012.img" 256 256
# Eight empty answers keep every default of the dialogue.
(cd "$demo" && printf '\n\n\n\n\n\n\n\n' | ../bin/pocs_2d)

echo
echo "Results: $(pwd)/$demo/n014 ($(ls "$demo/n014" | grep -c '\.img$') images and n014_rmse.txt)"
echo "Reference phantom: $(pwd)/$demo/n012.img (256 x 256 float32)"
