#!/usr/bin/env bash
# Builds the tests whose code shares data between threads (the database worker and its callers,
# backups, the pages' list store and work) with ThreadSanitizer in build-tsan and runs them;
# any report fails its test. Only those tests and the libraries they link are built.
# Not yet a stage of .ci/run: results handed over through QThread::wait(), QFuture's waits and
# QThreadPool are ordered inside Qt, where the sanitizer cannot see it, and are still reported.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/ccache_size.sh
folders=(database backup pages)

# -O1 keeps the tests quick enough; -g1 still names the source lines of a report.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DKESTROVA_THREAD_SANITIZER=ON -DKESTROVA_WARNINGS_AS_ERRORS=ON \
    -DKESTROVA_CROSS_BUILD_WINDOWS=OFF -DKESTROVA_BENCHMARKS=OFF
targets=()
for folder in "${folders[@]}"; do
    targets+=("tests/$folder/all")
done
cmake --build build-tsan --target "${targets[@]}"
for folder in "${folders[@]}"; do
    ctest --test-dir "build-tsan/tests/$folder" --output-on-failure --timeout 900
done
