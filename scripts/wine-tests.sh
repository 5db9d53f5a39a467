#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, inside a network namespace of its own with only loopback up,
# so that nothing Wine does reaches another host. Arguments go to CTest.
#   WINEPREFIX  the Wine folder (default: build-windows/wine, made at the first run)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

if [ "${WARDLINE_IN_NAMESPACE:-}" != 1 ]; then
    ns=(unshare -n)
    [ "$(id -u)" -eq 0 ] || ns=(unshare -rn)
    exec env WARDLINE_IN_NAMESPACE=1 "${ns[@]}" "$0" "$@"
fi

ip link set lo up
export WINEPREFIX=${WINEPREFIX:-$repo/build-windows/wine}
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer prompts at the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The tests pick Qt's offscreen platform when they see no display.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
# A server left from an earlier run belongs to another namespace: it goes first.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# Wine's system processes keep any pipe they get open: their output goes to a file.
wine wineboot >"$repo/build-windows/wineboot.log" 2>&1 </dev/null

cd build-windows
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" "$@"
