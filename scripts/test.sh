#!/usr/bin/env bash
# Builds the suite and its tests (Release, bit-exact flags) in build/ and runs
# every test. Installs what a fresh Debian machine lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-needs.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCSMRI_TESTS=ON > /dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
