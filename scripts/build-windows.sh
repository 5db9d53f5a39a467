#!/usr/bin/env bash
# Cross-builds the program and its tests for Windows into build-windows/ (Qt for Windows built first, or
# taken from its cache). Quiet on success; the programs and their DLLs end up in build-windows/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps-windows.sh
qt=$(scripts/qt-windows.sh)
jobs=${WARDLINE_JOBS:-$(nproc 2>/dev/null || echo 4)}
mkdir -p build-windows
if [ ! -f build-windows/CMakeCache.txt ]; then
    cmake -G Ninja -S . -B build-windows \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/wine \
        "$@" >build-windows/configure.log 2>&1 || { cat build-windows/configure.log; exit 1; }
fi
cmake --build build-windows -j"$jobs" >build-windows/build.log 2>&1 ||
    { grep -E "error|Error" -A3 build-windows/build.log | head -80; exit 1; }
