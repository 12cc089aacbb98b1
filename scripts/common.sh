# Shared by the project's scripts: the project root and a parallel build.
project_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

# Lets ccache reuse objects across clones of the project in other folders.
export CCACHE_BASEDIR="$project_root"
export CCACHE_NOHASHDIR=true

# configure_and_build <build-dir> <build-type> <target> [cmake options...]
configure_and_build() {
    local dir="$1" type="$2" target="$3"
    shift 3
    cmake -S "$project_root" -B "$project_root/$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$project_root/$dir" --target "$target" --parallel "$jobs"
}
