#!/usr/bin/env bash
# Builds the benchmarks with full optimisation, prints the real-time factors, then runs the Google
# Benchmark suite; extra arguments go to Google Benchmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$project_root/scripts/install-deps.sh"
configure_and_build build/release Release "OndrilBenchmarks OndrilRealTimeFactors" -DONDRIL_BUILD_BENCHMARKS=ON
"$project_root/build/release/bench/OndrilRealTimeFactors"
"$project_root/build/release/bench/OndrilBenchmarks" "$@"
