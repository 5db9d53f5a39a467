#!/usr/bin/env bash
# Configures and builds into build/ (quiet on success).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 4)
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >build-configure.log 2>&1 || { cat build-configure.log; exit 1; }
    rm -f build-configure.log
fi
cmake --build build -j"$jobs" >build/build.log 2>&1 || { grep -E "error|Error" -A3 build/build.log | head -80; exit 1; }
