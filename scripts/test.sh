#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test under ctest: the Linux build's
# tests (the Windows programs' tests under wine among them), then the Windows build's own tests,
# also under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/ccache_size.sh
bash scripts/windows_sdk.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_WARNINGS_AS_ERRORS=ON \
    -DKESTROVA_CROSS_BUILD_WINDOWS=ON
cmake --build build 2>&1 | tee build/build.log
ctest --test-dir build --output-on-failure --timeout 900
ctest --test-dir build/windows --output-on-failure --timeout 600
