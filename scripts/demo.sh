#!/usr/bin/env bash
# Builds the suite, makes a 256 × 256 Shepp–Logan phantom as n012.img in the run
# folder build/demo/ and runs pocs_2d there with every default: the folder
# build/demo/n014 then holds the 36 snapshot images and n014_rmse.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

# A fresh Debian machine lacks the compiler, CMake or GoogleTest.
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "demo: please install ${need[*]} first" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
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
