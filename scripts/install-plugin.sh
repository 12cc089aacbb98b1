#!/usr/bin/env bash
# Sets up the machine, builds the release VST3 and installs it where Linux hosts look (~/.vst3).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$project_root/scripts/install-deps.sh"
configure_and_build build/release Release Ondril_VST3 -DONDRIL_BUILD_TESTS=OFF -DONDRIL_BUILD_BENCHMARKS=OFF

bundle="$project_root/build/release/Ondril_artefacts/Release/VST3/Ondril.vst3"
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "$destination/Ondril.vst3"
cp -R "$bundle" "$destination/"
echo "Installed $destination/Ondril.vst3"
