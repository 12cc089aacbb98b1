#!/usr/bin/env bash
# Sets up the machine and cross-builds the release VST3 for 64-bit Windows with MinGW-w64, into
# build/windows/Ondril_artefacts/Release/VST3/Ondril.vst3 (the DLL is Contents/x86_64-win/Ondril.vst3).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$project_root/scripts/install-deps.sh"
build_windows Ondril_VST3
echo "Built $windows_bundle"
