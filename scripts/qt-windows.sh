#!/usr/bin/env bash
# Builds Qt for Windows (qtbase: Core, Gui, Widgets, Network, Test) with mingw-w64 from Debian's qt6-base
# source package, against the host tools of qt6-base-dev-tools, and prints the folder it is installed in.
# The build is cached outside the work tree and reused while the Qt version, the compiler and this
# script's options are the same.
#   WARDLINE_CACHE   cache folder (default: $XDG_CACHE_HOME/wardline or ~/.cache/wardline)
#   WARDLINE_JOBS    parallel compile jobs (default: the number of cores, at most 6)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${version%%+*}
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
cache=${WARDLINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wardline}
prefix="$cache/qt-$upstream-mingw64"
jobs=${WARDLINE_JOBS:-$(nproc 2>/dev/null || echo 4)}
[ "$jobs" -le 6 ] || jobs=6

options=(
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_libpng=OFF
    -DFEATURE_system_libjpeg=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_openssl=OFF
)
stamp="qt6-base $version; $compiler; ${options[*]}"

if [ -f "$prefix/.wardline-stamp" ] && [ "$(cat "$prefix/.wardline-stamp")" = "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/qt-build"
rm -rf "$work" "$prefix"
mkdir -p "$work"
log="$work/build.log"
echo "Building Qt $upstream for Windows into $prefix (log: $log)" >&2
{
    cd "$work"
    apt-get source --only-source -qq "qt6-base=$version"
    src=$(find . -maxdepth 1 -type d -name "qt6-base-*" | head -1)
    cmake -G Ninja -S "$src" -B build \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${options[@]}"
    cmake --build build --parallel "$jobs"
    cmake --install build
} >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
echo "$stamp" >"$prefix/.wardline-stamp"
rm -rf "$work"
echo "$prefix"
