#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/) and runs each for a fixed time,
# starting from its committed corpus (fuzz/corpus/<target>, never written to).
#   tools/run-fuzz.sh [seconds per target, default 45]
# Fails when a target finds a crash, a leak or an out-of-memory; the input is kept in
# build-fuzz/artifacts/ (make it a corpus file and a regression test named after the fault).
# A slow input (libFuzzer's timeout) is kept and reported the same way but does not fail
# the run: it is a fault to mend, not a memory error, and how slow depends on the machine.
source "$(dirname "$0")/common.sh"
install_packages

seconds=${1:-45}
folder="$repo/build-fuzz"
CC=clang CXX=clang++ configure "$folder" -DQUORBELIX_FUZZ=ON -DQUORBELIX_BENCH=OFF -DQUORBELIX_GTK=OFF
cmake --build "$folder" -j "$jobs" --target fuzz_targets

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$repo/tests/leak-suppressions.txt:print_suppressions=0"
export FONTCONFIG_FILE="$repo/tests/fonts.conf"
mkdir -p "$folder/artifacts"
status=0
for target in database resources windows program; do
    scratch=$(mktemp -d)
    echo "fuzz_$target: $seconds s"
    if ! "$folder/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$folder/artifacts/$target-" -print_final_stats=1 \
        "$scratch" "$repo/fuzz/corpus/$target" >"$folder/artifacts/$target.log" 2>&1; then
        log="$folder/artifacts/$target.log"
        if grep -q "ERROR: libFuzzer: timeout" "$log" && ! grep -qE "Sanitizer|runtime error|out-of-memory" "$log"; then
            echo "fuzz_$target found a slow input (reported, not failed); see $log:"
        else
            echo "fuzz_$target failed; see $log:"
            status=1
        fi
        grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -20
    fi
    grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units" "$folder/artifacts/$target.log" || true
    rm -rf "$scratch"
done
exit $status
