# Shared by ./play and ./test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QARVELO_BUILD_DIR:-$ROOT/build}"
# Compiles through ccache when it is installed: a second clone or build folder then reuses what
# the first compiled. A file built on a precompiled header is cached only where ccache may
# overlook the header's macros and time stamps (it still hashes the header), added here to the
# user's own setting.
CMAKE_LAUNCHER=()
if command -v ccache >/dev/null; then
    sloppiness=$(ccache --get-config sloppiness 2>/dev/null || true)
    CMAKE_LAUNCHER=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=${sloppiness:+$sloppiness,}pch_defines,time_macros;ccache")
fi

# Installs the packages of the given lists (files in scripts/) that are not installed yet.
ensure_packages() {
    local missing=() pkg list
    for list in "$@"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
                missing+=("$pkg")
            fi
        done < "$ROOT/scripts/$list"
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo -n)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures the main build with the given CMake options and builds everything it holds.
build_all() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CMAKE_LAUNCHER[@]}" "$@" >/dev/null
    cmake --build "$BUILD_DIR"
}
