#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test under ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_WARNINGS_AS_ERRORS=ON
cmake --build build 2>&1 | tee build/build.log
ctest --test-dir build --output-on-failure --timeout 600
