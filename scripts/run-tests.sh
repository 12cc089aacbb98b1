#!/usr/bin/env bash
# Sets up the machine, builds the plug-in, the tests and the benchmarks, and runs the test suite;
# then the sanitizer lanes and the fuzz targets (scripts/run-sanitizers.sh); then cross-builds the
# Windows release bundle with its tests and runs them under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$project_root/scripts/install-deps.sh"
configure_and_build build/debug Debug all
ctest --test-dir "$project_root/build/debug" --output-on-failure --parallel "$jobs"

"$project_root/scripts/run-sanitizers.sh"

build_windows all
run_under_wine_server ctest --test-dir "$project_root/$windows_build" --output-on-failure --parallel "$jobs"
