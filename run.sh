#!/usr/bin/env bash
# Installs what is needed, builds the program and its help file alone (no tests) in build-run/, and starts
# Wardline from its own folder run/ (against the simulated network in run/SimulatedNetwork.json, which the
# first start writes). The build runs as many jobs as the machine has cores and memory for (1.5 GB a job),
# or WARDLINE_JOBS.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

jobs=$(scripts/jobs.sh)

mkdir -p build-run
if [ ! -f build-run/CMakeCache.txt ]; then
    cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARDLINE_BUILD_TESTS=OFF \
        >build-run/configure.log 2>&1 || { cat build-run/configure.log; exit 1; }
fi
echo "Building Wardline in build-run/ ($jobs jobs)"
cmake --build build-run --target wardline -j"$jobs" >build-run/build.log 2>&1 ||
    { grep -E "error|Error" -A3 build-run/build.log | head -80; exit 1; }

mkdir -p run
cp -f build-run/app/wardline run/wardline
cp -f build-run/app/wdlhelp.chm run/wdlhelp.chm
exec ./run/wardline "$@"
