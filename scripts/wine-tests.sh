#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, inside a network namespace of its own with only loopback up,
# so that nothing Wine does reaches another host, and with a display of its own (Xvfb and a window manager,
# its socket folder private to the namespace) for the runs that drive windows. Arguments go to CTest.
#   WINEPREFIX  the Wine folder (default: build-windows/wine, made at the first run)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
. "$repo/tests/e2e/window_manager.sh"

if [ "${WARDLINE_IN_NAMESPACE:-}" != 1 ]; then
    ns=(unshare -n -m)
    [ "$(id -u)" -eq 0 ] || ns=(unshare -rn -m)
    exec env WARDLINE_IN_NAMESPACE=1 "${ns[@]}" "$0" "$@"
fi

ip link set lo up
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
export WINEPREFIX=${WINEPREFIX:-$repo/build-windows/wine}
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer prompts at the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
pids=()
stop() {
    "$wineserver" -k 2>/dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}

wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
# A server left from an earlier run belongs to another namespace: it goes first.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
"$wineserver" -p
trap stop EXIT
# Wine's desktop takes its display from the start: windows of later programs show there. The display is no
# option: the runs that drive windows would skip without it.
need_tools Xvfb openbox xmessage xdotool xprop
rm -f build-windows/display.txt
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>build-windows/display.txt >/dev/null 2>&1 &
pids+=($!)
await test -s build-windows/display.txt
display=:$(cat build-windows/display.txt)
DISPLAY=$display start_window_manager && pids+=("$WINDOW_MANAGER_PID") ||
    { pids+=("$WINDOW_MANAGER_PID"); echo "openbox manages no window on $display"; exit 1; }
# Wine's system processes keep any pipe they get open: their output goes to a file.
DISPLAY=$display wine wineboot >"$repo/build-windows/wineboot.log" 2>&1 </dev/null
# The tests pick Qt's offscreen platform when they see no display; the runs that drive windows find it here.
export WARDLINE_WINE_DISPLAY=$display

cd build-windows
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" "$@"
