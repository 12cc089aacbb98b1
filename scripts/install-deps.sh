#!/usr/bin/env bash
# Installs everything the build, the tests and the benchmarks need on a fresh Debian 12 machine,
# the sanitizer and fuzzing builds (clang with its sanitizer and libFuzzer runtimes) and the
# Windows cross-build with its Wine-hosted test included, and enables Debian's source packages,
# from which the Windows build takes libpng and libjpeg. Idempotent: when everything is present it
# returns without touching apt.
set -euo pipefail

packages=(
    cmake make g++ pkg-config ccache dpkg-dev
    clang-14 libclang-rt-14-dev
    juce-modules-source
    libgtest-dev googletest libbenchmark-dev
    xvfb xauth libx11-dev libxtst-dev fonts-dejavu-core
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev llvm wine64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# `apt-get source` needs deb-src entries: the Debian archive entries the machine has, as sources.
apt_dir=/etc/apt
need_sources=true
grep -rqsE '^[[:space:]]*(Types:.*deb-src|deb-src[[:space:]])' "$apt_dir/sources.list" "$apt_dir/sources.list.d" \
    && need_sources=false

if [ ${#missing[@]} -eq 0 ] && ! $need_sources; then
    exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

if $need_sources; then
    echo "Enabling Debian source packages"
    for file in "$apt_dir"/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /Types:[^\n]*deb/ && /URIs:[^\n]*debian\.org/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    done | "${sudo_cmd[@]}" tee "$apt_dir/sources.list.d/ondril-deb-src.sources" >/dev/null
    if [ -f "$apt_dir/sources.list" ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]\(.*debian\.org.*\)/deb-src \1/p' "$apt_dir/sources.list" \
            | "${sudo_cmd[@]}" tee "$apt_dir/sources.list.d/ondril-deb-src.list" >/dev/null
    fi
fi

"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
