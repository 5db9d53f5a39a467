#!/usr/bin/env bash
# Runs the real program under Xvfb with the openbox window manager and checks that the report window keeps
# its geometry: opened at the stored geometry, closed by its close box, opened again, and opened again after
# a restart, its outer geometry (the window with the manager's frame) and the stored one stay the same.
set -Eeuo pipefail
binary=$1
. "$(dirname "$0")/window_manager.sh"
need_tools Xvfb openbox xdotool xprop xwininfo xmessage

dir=$(mktemp -d)
xvfb=0 wm=0 prog=0
cleanup() {
    for p in "$prog" "$wm" "$xvfb"; do
        [ "$p" -gt 0 ] && { kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; } || true
    done
    rm -rf "$dir" || true
}
trap cleanup EXIT
trap 'fail "line $LINENO failed: $BASH_COMMAND"' ERR
cp "$binary" "$dir/wardline"
cd "$dir"

fail() {
    echo "FAIL: $*"
    if [ "$prog" -gt 0 ]; then
        if kill -0 "$prog" 2>/dev/null; then
            echo "--- the program runs; its windows"
            for w in $(xdotool search --pid "$prog" --name . 2>/dev/null || true); do
                echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)] $(xwininfo -id "$w" 2>/dev/null | awk '/Map State/ {print $3}')"
            done
        else
            local status=0
            wait "$prog" 2>/dev/null || status=$?
            echo "--- the program ended with status $status"
        fi
    fi
    echo "--- Settings"; cat -A Settings 2>/dev/null || true
    echo "--- files"; ls -la
    echo "--- output"; cat program.out 2>/dev/null || true
    echo "--- openbox"; cat openbox.out 2>/dev/null || true
    echo "--- Xvfb"; cat xvfb.out 2>/dev/null || true
    exit 1
}

. "$(dirname "$0")/lib.sh"
crlf SRV-FILE01 SRV-WEB02 > Computers
crlf "Print Spooler;Spooler;;;;;;" > SRV-FILE01
crlf "World Wide Web Publishing Service;W3SVC;Alert;;;;;" > SRV-WEB02
# The report filters off, so the list stays empty and the close box asks nothing; the report window at
# 100,80 and 700 by 400 pixels (in twips).
crlf True True 5 1 False False False 1500 1200 10500 6000 "" "" "" "" False False 1000 "" eof > Settings
stored_geometry="1500 1200 10500 6000"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>xvfb.out &
xvfb=$!
await test -s display || fail "Xvfb did not start"
export DISPLAY=":$(cat display)"
start_window_manager "$dir/openbox.out" && wm=$WINDOW_MANAGER_PID || { wm=$WINDOW_MANAGER_PID; fail "openbox manages no window"; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
main_window() { visible 'Wardline  Version'; }
report_window() { visible 'Wardline Instant Report'; }

# The outer geometry of a window: its frame's left, top, width and height in pixels.
outer() {
    local w=$1 info x y width height
    set -- $(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ $# -eq 4 ] || { echo "no frame"; return; }
    info=$(xwininfo -id "$w")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    width=$(awk '/  Width:/ {print $2}' <<<"$info")
    height=$(awk '/  Height:/ {print $2}' <<<"$info")
    echo "$((x - $1)) $((y - $3)) $((width + $1 + $2)) $((height + $3 + $4))"
}

start() {
    QT_QPA_PLATFORM=xcb ./wardline >>program.out 2>&1 &
    prog=$!
    await main_window_shown_or_ended
    main_window_shown || fail "the main window did not show"
}
main_window_shown() { [ -n "$(main_window)" ]; }
main_window_shown_or_ended() { main_window_shown || ! kill -0 "$prog" 2>/dev/null; }
report_shown() { [ -n "$(report_window)" ]; }
report_closed() { [ -z "$(report_window)" ]; }

# Gives window $1 the focus, asking the manager again until it has it, and sends it the keys $2.
press() {
    local w=$1
    [ -n "$w" ] || fail "no window to send $2 to"
    for _ in $(seq "$WAIT_TENTHS"); do
        xdotool windowactivate "$w" >/dev/null 2>&1 || true
        sleep 0.1
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] && { xdotool key --clearmodifiers "$2"; return; }
    done
    fail "window $w did not get the focus for $2"
}

# Opens the report with the main window's "Show Rep&ort..." and prints its outer geometry once it settled.
open_report() {
    # A key sent in the moment the manager hands the focus over can be lost: asked again while none shows.
    local attempt
    for attempt in 1 2 3 4 5; do
        report_shown && break
        press "$(main_window)" alt+o
        AWAIT_TENTHS=30 await report_shown && break
    done
    await report_shown || fail "the report window did not show"
    # The window is fitted once the manager has framed it, which a loaded machine can delay by seconds: the
    # geometry is read until it is the expected one, up to the wait bound, and then as it settled.
    local w before now
    w=$(report_window)
    now=$(outer "$w")
    for _ in $(seq $((WAIT_TENTHS * 4 / 10))); do
        [ "$now" = "$expected" ] && break
        sleep 0.25
        now=$(outer "$w")
    done
    for _ in $(seq 4); do
        sleep 0.25
        before=$now
        now=$(outer "$w")
        [ "$now" = "$before" ] && break
    done
    echo "$now"
}

close_report() {
    local attempt w
    for attempt in 1 2 3 4 5; do
        w=$(report_window)
        [ -z "$w" ] && return
        press "$w" alt+F4
        AWAIT_TENTHS=30 await report_closed && return
    done
    await report_closed || fail "the close box left the report window open"
}

stop() {
    kill -TERM "$prog"
    await sh -c "! kill -0 $prog" || fail "the program did not end on SIGTERM"
    local status=0
    wait "$prog" || status=$?
    prog=0
    [ "$status" -eq 0 ] || fail "exit status $status"
}

stored() { sed -n 8,11p Settings | tr -d '\r' | tr '\n' ' ' | sed 's/ $//'; }
expected="100 80 700 400"

start
first=$(open_report)
[ "$first" = "$expected" ] || fail "opened at $first, stored $expected"
close_report
second=$(open_report)
[ "$second" = "$expected" ] || fail "opened again at $second, closed at $expected"
close_report
stop
[ "$(stored)" = "$stored_geometry" ] || fail "stored $(stored) after the first run, $stored_geometry before"

start
third=$(open_report)
[ "$third" = "$expected" ] || fail "opened after a restart at $third, stored $expected"
close_report
stop
[ "$(stored)" = "$stored_geometry" ] || fail "stored $(stored) after the second run, $stored_geometry before"
echo "report geometry: ok ($expected, twice in one run and once after a restart)"
