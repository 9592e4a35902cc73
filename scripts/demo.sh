#!/usr/bin/env bash
# Builds the suite (the reconstruction run is added with the POCS programs).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$(nproc)"
