#!/usr/bin/env bash
# Builds the suite and its tests (Release, bit-exact flags) in build-tests/ and
# runs every test. Installs what a fresh Debian machine lacks first. The folder
# is this configuration's alone: build/ holds the programs without the tests
# (scripts/demo.sh, the hand build), so neither build leaves the other's stale.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-needs.sh test
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Release -DCSMRI_TESTS=ON > /dev/null
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"
