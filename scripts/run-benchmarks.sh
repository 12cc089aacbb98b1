#!/usr/bin/env bash
# Builds the benchmarks with full optimisation and runs them; extra arguments go to Google Benchmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$project_root/scripts/install-deps.sh"
configure_and_build build/release Release OndrilBenchmarks -DONDRIL_BUILD_BENCHMARKS=ON
"$project_root/build/release/bench/OndrilBenchmarks" "$@"
