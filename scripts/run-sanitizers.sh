#!/usr/bin/env bash
# The sanitizer lanes, with clang: the whole test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the unit tests (the concurrency stress test among them) under
# ThreadSanitizer, then each libFuzzer target for a bounded time from its seed corpus. Any report
# fails the run. Expects the machine set up (scripts/install-deps.sh).
#   ONDRIL_FUZZ_SECONDS  seconds per fuzz target (default 60)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fuzz_seconds="${ONDRIL_FUZZ_SECONDS:-60}"
suppressions="$project_root/tests/sanitizers"

# configure_sanitized <build-dir> <sanitizer> <build-type> <targets>
configure_sanitized() {
    configure_and_build "$1" "$3" "$4" -DONDRIL_SANITIZER="$2" -DONDRIL_BUILD_BENCHMARKS=OFF \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
}

# Every report stops the process that met it, with its stack, so the test or the fuzzer fails.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the whole test suite"
configure_sanitized build/asan address Debug "OndrilTests OndrilHostTests"
ctest --test-dir "$project_root/build/asan" --output-on-failure --parallel "$jobs"

echo "== ThreadSanitizer: the unit tests, the concurrency stress test among them"
configure_sanitized build/tsan thread Debug OndrilTests
ctest --test-dir "$project_root/build/tsan" --output-on-failure --parallel "$jobs" --label-exclude hosted

echo "== libFuzzer: ${fuzz_seconds} s per target"
fuzz_targets=(StateFuzzer ScanPathTextFuzzer FloatArrayFuzzer)
configure_sanitized build/fuzz fuzzer RelWithDebInfo "${fuzz_targets[*]}"
for target in "${fuzz_targets[@]}"; do
    # New inputs go to the build's own corpus; the committed seeds are only read.
    corpus="$project_root/build/fuzz/corpus/$target"
    artifacts="$project_root/build/fuzz/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    log="$project_root/build/fuzz/$target.log"
    if ! "$project_root/build/fuzz/tests/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=30 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$project_root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 100 "$log"
        echo "$target failed; the input is in $artifacts"
        exit 1
    fi
    echo "-- $target"
    grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::(number_of_executed_units|peak_rss_mb))' "$log"
done
echo "Sanitizer lanes and fuzzing passed"
