#!/usr/bin/env bash
# Sets up the machine, builds the plug-in, the tests and the benchmarks, and runs the test suite,
# then the unit tests once more in one process; then the sanitizer lanes and the fuzz targets
# (scripts/run-sanitizers.sh); then cross-builds the Windows release bundle with its tests and runs
# them under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$project_root/scripts/install-deps.sh"
configure_and_build build/debug Debug all
ctest --test-dir "$project_root/build/debug" --output-on-failure --parallel "$jobs"

# CTest runs each unit test in a process of its own; once more all in one process, so that a test
# that leaves the process changed for the tests after it fails too. As under CTest, a framework
# assertion is a failure even when every check passes.
unit_log="$project_root/build/debug/unit-tests-in-one-process.log"
xvfb-run --auto-servernum "$project_root/build/debug/tests/OndrilTests" --gtest_brief=1 2>&1 | tee "$unit_log"
if grep --quiet "JUCE Assertion failure" "$unit_log"; then
    echo "A framework assertion failed in the unit tests run in one process" >&2
    exit 1
fi

"$project_root/scripts/run-sanitizers.sh"

build_windows all
run_under_wine_server ctest --test-dir "$project_root/$windows_build" --output-on-failure --parallel "$jobs"
