#!/usr/bin/env bash
# Builds every Linux test with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan and
# runs them; any report fails its test. The Windows build, its wine tests and the benchmarks are
# left out: only the tests and what they run are built.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/ccache_size.sh
# -O1 keeps the sanitized tests quick enough; -g1 keeps the source lines of a report and leaves
# out the rest of the debugging information, which a report does not need and the build pays for.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DKESTROVA_SANITIZERS=ON -DKESTROVA_WARNINGS_AS_ERRORS=ON \
    -DKESTROVA_CROSS_BUILD_WINDOWS=OFF -DKESTROVA_BENCHMARKS=OFF
cmake --build build-asan --target tests/all
# The layer tests compile probes; they check the build's layout, which no sanitizer changes.
ctest --test-dir build-asan --output-on-failure --timeout 600 --label-exclude layers
