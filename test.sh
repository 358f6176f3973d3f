#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the normal suite
# (build/), the whole suite again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, where any report fails its test),
# and a short run of each fuzz target (build-fuzz/, built by clang).
# TEST_SUITES picks some of "normal sanitize fuzz"; BUILD_DIR names the normal
# build's folder; JOBS how many builds and tests run at once (all cores).
set -euo pipefail
cd "$(dirname "$0")"
suites=" ${TEST_SUITES:-normal sanitize fuzz} "

# suite FOLDER CMAKE-ARGUMENTS: configure and build incrementally, then test.
suite() {
  BUILD_DIR=$1 CMAKE_ARGS="$2" bash scripts/setup.sh
  (cd "$1" && ctest --output-on-failure -j "${JOBS:-$(nproc)}")
}

if [[ $suites == *" normal "* ]]; then
  suite "${BUILD_DIR:-build}" "${CMAKE_ARGS:-}"
fi
if [[ $suites == *" sanitize "* ]]; then
  # These are the sanitizers' defaults but for UBSan's, which the build's
  # -fno-sanitize-recover makes fatal too; spelt out so no setting outside
  # can turn a report into a warning.
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    suite build-asan "-DPOINTREADER_SANITIZE=ON -DPOINTREADER_BENCH=OFF"
fi
if [[ $suites == *" fuzz "* ]]; then
  suite build-fuzz "-DPOINTREADER_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"
fi
