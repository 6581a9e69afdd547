#!/usr/bin/env bash
# Builds the tests whose code shares data between threads (the database worker and its callers,
# backups, the register list's building, the register check's side work, the pages' background
# work, the inbreeding register's second thread) with ThreadSanitizer in build-tsan and runs
# them; any report fails its test, also one in a program that a test starts. Only those tests
# and the libraries they link are built.
# Qt, as Debian builds it, is not instrumented: where our code hands data to another thread
# through Qt (futures, the thread pool, QThread::wait()) it says so to the sanitizer
# (app/platform/thread_handover.h), and tests/sanitizers/tsan.supp names what lies wholly
# inside Qt and the system's libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/ccache_size.sh
folders=(database backup register_list register_check pages inbreeding)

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
