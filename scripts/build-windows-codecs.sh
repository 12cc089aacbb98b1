#!/usr/bin/env bash
# Builds the image codecs that Debian's JUCE takes from the system, libpng and libjpeg, as static
# MinGW-w64 libraries from Debian's own source packages, and installs them with their pkg-config
# files under the given prefix. Debian ships no Windows builds of them; zlib comes from
# libz-mingw-w64-dev. Returns at once when the prefix already holds this script's build.
#   build-windows-codecs.sh <work-dir> <prefix>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

work="$(realpath -m "$1")"
prefix="$(realpath -m "$2")"
toolchain="$project_root/cmake/mingw-w64-x86_64.cmake"

stamp="$prefix/.ondril-codecs"
recipe="$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha1sum | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$work"

# Unpacks a Debian source package (with Debian's patches applied) into <work>/<package> and prints
# that path. The archive may already have dropped the newest version's files that the index still
# names, so older versions are tried too.
fetch_source() {
    local package="$1" version
    for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rVu); do
        if (cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "$package=$version" >/dev/null 2>&1); then
            find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1
            return 0
        fi
        rm -rf "$work/$package"[-_]*
    done
    echo "No source package of $package could be fetched (are deb-src entries enabled?)" >&2
    return 1
}

# build_static <source-package> <cmake options...>; leaves the package's sources in $source_dir.
build_static() {
    local package="$1"
    shift
    source_dir="$(fetch_source "$package")"
    echo "Building $(basename "$source_dir") for Windows"
    cmake -S "$source_dir" -B "$work/build-$package" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" >/dev/null
    cmake --build "$work/build-$package" --parallel "$jobs" >/dev/null
    cmake --install "$work/build-$package" >/dev/null
}

# libjpeg-turbo takes a relative library folder as relative to the build folder.
build_static libjpeg-turbo -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# JUCE's loader includes the library's private header, which Debian's libjpeg62-turbo-dev ships.
cp "$source_dir/jpegint.h" "$prefix/include/"
# jconfig.h skips its `boolean` when <windows.h> (rpcndr.h) came first, as it does in JUCE, whose
# loader wraps the library in a namespace and needs the name declared there: declare it always (a
# repeated typedef of the same type is fine).
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"

build_static libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF

rm -rf "$work"
echo "$recipe" >"$stamp"
