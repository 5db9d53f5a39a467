#!/usr/bin/env bash
# A tool that the Wine run of the services pane needs fails that run when it is missing (exit 1, naming it),
# as in the Linux runs, instead of skipping it: the run is started once for each tool, with a PATH holding
# every command but that one.
# Usage: missing_tool.sh <wine_services_pane.sh>
set -euo pipefail
run=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
IFS=: read -ra folders <<<"$PATH"
for tool in xdotool xwd python3; do
    bin=$work/without-$tool
    mkdir "$bin"
    # The first folder of PATH that holds a name gives it, as a lookup would.
    for folder in "${folders[@]}"; do
        [ -d "$folder" ] && ln -s "$folder"/* "$bin/" 2>/dev/null || true
    done
    rm -f "$bin/$tool"
    rc=0
    out=$(WARDLINE_WINE_DISPLAY=:0 PATH=$bin "$BASH" "$run" "$work/no-build" 2>&1) || rc=$?
    if [ "$rc" -ne 1 ] || [[ "$out" != *"missing $tool"* ]]; then
        echo "FAIL: without $tool the run ended with $rc: $out"
        exit 1
    fi
done
echo "a missing tool fails the Wine run: ok"
