# Shared by the project's scripts: the project root and a parallel build.
project_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

# Lets ccache reuse objects across clones of the project in other folders.
export CCACHE_BASEDIR="$project_root"
export CCACHE_NOHASHDIR=true
# JUCE's core stamps its compilation date and time (__DATE__, __TIME__), which would otherwise make
# its largest object miss the cache on every build.
export CCACHE_SLOPPINESS=time_macros

# configure_and_build <build-dir> <build-type> <targets> [cmake options...]
# <targets> is one target or several separated by spaces.
configure_and_build() {
    local dir="$1" type="$2" targets="$3"
    shift 3
    cmake -S "$project_root" -B "$project_root/$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    # shellcheck disable=SC2086 # one word per target
    cmake --build "$project_root/$dir" --target $targets --parallel "$jobs"
}

# The Windows x64 cross-build: its build folder and bundle.
windows_build="build/windows"
windows_bundle="$project_root/$windows_build/Ondril_artefacts/Release/VST3/Ondril.vst3"

# build_windows <targets>: cross-builds targets of the Windows build with MinGW-w64, after the
# image codecs it links.
build_windows() {
    local codecs="$project_root/build/windows-codecs"
    "$project_root/scripts/build-windows-codecs.sh" "$codecs/work" "$codecs/prefix"
    configure_and_build "$windows_build" Release "$1" \
        -DCMAKE_TOOLCHAIN_FILE="$project_root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_PREFIX_PATH="$codecs/prefix" -DCMAKE_FIND_ROOT_PATH="$codecs/prefix" \
        -DONDRIL_BUILD_BENCHMARKS=OFF
}

# run_under_wine_server <command...>: runs the command (the Windows build's tests) with the
# wineserver of the prefix the headless tests share kept alive throughout, the prefix created
# first if need be. Left to themselves, the tests started in parallel create the prefix and start
# and stop its server between them, and a test that connects to a server just as it exits fails
# before it runs. (The editor's test has a prefix of its own and runs alone in it.)
run_under_wine_server() {
    local wine_dir=/usr/lib/wine prefix="$project_root/$windows_build/wine" status=0
    export WINEPREFIX="$prefix"
    "$wine_dir/wineserver" --kill 2>/dev/null || true
    mkdir -p "$prefix"
    "$wine_dir/wineserver" --persistent
    WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= "$wine_dir/wine64" wineboot --init >/dev/null 2>&1
    "$@" || status=$?
    "$wine_dir/wineserver" --kill || true
    unset WINEPREFIX
    return "$status"
}
