#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless; prints CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
trap 'rm -rf "$runtime"' EXIT
cd build
set +e
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" --timeout 300 "$@" 2>&1 |
    grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^Test project|^ *Start +[0-9]+:'
rc=${PIPESTATUS[0]}
exit "$rc"
