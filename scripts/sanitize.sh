#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (vptr included, no
# recovery) into build-sanitize/ and runs the whole suite there: any report fails its test.
# Arguments go to ctest, e.g. scripts/sanitize.sh -R Form1. WARDLINE_JOBS overrides the job count.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh

# A sanitized compile of one of the larger sources takes about 0.5 GB: one job a GB of available memory, and
# no more jobs than cores.
cores=$(nproc 2>/dev/null || echo 4)
mem_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((mem_kb / (1024 * 1024)))
jobs=${WARDLINE_JOBS:-$((cores < by_memory ? cores : by_memory))}
[ "$jobs" -ge 1 ] || jobs=1

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f build-sanitize/CMakeCache.txt ]; then
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        >build-sanitize.log 2>&1 || { cat build-sanitize.log; exit 1; }
    rm -f build-sanitize.log
fi
cmake --build build-sanitize -j"$jobs" >build-sanitize/build.log 2>&1 ||
    { grep -E "error|Error" -A3 build-sanitize/build.log | head -80; exit 1; }

# Only the program's own code is instrumented: a report inside a system library can come from ASan's
# interceptors or from LeakSanitizer, and only those may be suppressed (each with its reason, in the files).
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:suppressions=$root/scripts/sanitize.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
trap 'rm -rf "$runtime"' EXIT
cd build-sanitize
set +e
ctest --output-on-failure -j"$jobs" --timeout 900 "$@" 2>&1 |
    grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^Test project|^ *Start +[0-9]+:'
rc=${PIPESTATUS[0]}
exit "$rc"
