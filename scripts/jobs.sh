#!/usr/bin/env bash
# Prints the number of parallel build jobs the machine has room for: its cores, at most one job for each
# 1.5 GB of available memory, at least one; WARDLINE_JOBS, when set, instead.
set -euo pipefail
if [ -n "${WARDLINE_JOBS:-}" ]; then
    echo "$WARDLINE_JOBS"
    exit 0
fi
jobs=$(nproc 2>/dev/null || echo 1)
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
if [ -n "$available_kb" ] && [ $((available_kb / 1572864)) -lt "$jobs" ]; then
    jobs=$((available_kb / 1572864))
fi
[ "$jobs" -ge 1 ] || jobs=1
echo "$jobs"
