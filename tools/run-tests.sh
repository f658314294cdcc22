#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   tools/run-tests.sh              the normal build, in build/
#   tools/run-tests.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer, in build-sanitize/
source "$(dirname "$0")/common.sh"
install_packages

folder="$repo/build"
options=()
if [ "${1:-}" = "--sanitize" ]; then
    folder="$repo/build-sanitize"
    options=(-DQUORBELIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQUORBELIX_BENCH=OFF)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$repo/tests/leak-suppressions.txt:print_suppressions=0"
fi
configure "$folder" "${options[@]}"
cmake --build "$folder" -j "$jobs"
ctest --test-dir "$folder" --output-on-failure -j "$jobs" --timeout 300
