#!/usr/bin/env bash
# Installs what is needed, builds Qt for Windows (or takes it from its cache), cross-builds the program and
# its tests for Windows, and runs them under Wine against Wine's service control manager; prints CTest's
# summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build-windows.sh
set +e
scripts/wine-tests.sh --timeout 900 "$@" 2>&1 |
    grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^Test project|^ *Start +[0-9]+:'
exit "${PIPESTATUS[0]}"
