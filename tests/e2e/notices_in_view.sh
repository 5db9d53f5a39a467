#!/usr/bin/env bash
# Runs the real program under Xvfb with openbox and checks that what start-up tells without waiting can be seen:
# the notice stands above the main window that start-up shows after it, in the manager's stacking order, and
# the screen itself (Xvfb's frame buffer) shows the notice's own picture with its text, at once and seconds
# later. $2 is the cause: "jobs-log" (a folder in the place of Jobs.log) or "nul" (a server file with a NUL
# byte) at start-up, or "later": the job log turns into a folder while the report window is active and the
# main window is in the tray (with a tray host) or minimised (without one), and the next cycle tells of it.
# $3 "tray" runs a tray host (the main window then has no task-bar entry), "none" none.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
cause=$2
tray=$3
. "$here/window_manager.sh"
tools=(Xvfb openbox xdotool xprop xwininfo xwd xmessage python3)
[ "$tray" = tray ] && tools+=(trayer)
need_tools "${tools[@]}"
enter_program_folder "$binary"
. "$here/lib.sh"

crlf SRV-FILE01 > Computers
crlf $'SRV-FILE01\tmonitored' > Computerlist
crlf "Print Spooler;Spooler;;;;;;" > SRV-FILE01
case "$cause" in
jobs-log) mkdir Jobs.log ;;
nul) printf 'x\0y' >> SRV-FILE01 ;;
later) crlf 1 > Interval ;;
*) echo "unknown cause $cause"; exit 2 ;;
esac

mkdir screen
start_display "$dir/screen"
if [ "$tray" = tray ]; then
    trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
        --SetDockType true >/dev/null 2>&1 &
    pids+=($!)
    await xdotool search --classname trayer || { echo "FAIL: trayer did not start"; exit 1; }
fi
unset QT_QPA_PLATFORM

fail() {
    echo "FAIL ($cause, $tray): $*"
    echo "--- stacking: $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null)"
    echo "--- output"; cat program.out 2>/dev/null || true
    exit 1
}

./wardline >>program.out 2>&1 &
pid=$!
pids+=($pid)
main=$(window ' Wardline  Version 3.0     ')
[ -n "$main" ] || fail "the main window did not come"
# The notice is the program's dialog titled "Wardline" (the tray icon's window has that name too).
notice_window() {
    local id
    for id in $(xdotool search --pid "$pid" --onlyvisible --name '^Wardline$' 2>/dev/null || true); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && { echo "$id"; return 0; }
    done
    return 1
}
if [ "$cause" = later ]; then
    await grep -q SRV-FILE01 Jobs.log || fail "the first cycle did not run"
    # The report window, then the main window into the tray (minimised without a tray host).
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.3
    xdotool key alt+o
    report=$(window 'Wardline Instant Report')
    [ -n "$report" ] || fail "the report window did not come"
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.3
    xdotool key alt+t
    await sh -c "xprop -id $main WM_STATE | grep -q -E 'Iconic|Withdrawn' || ! xprop -id $main WM_STATE | grep -q state" ||
        fail "the main window did not go into the tray"
    xdotool windowactivate --sync "$report" 2>/dev/null || true
    rm Jobs.log && mkdir Jobs.log
    # The next cycle comes within a minute.
    AWAIT_TENTHS=900 await notice_window || fail "no notice came"
else
    await notice_window || fail "no notice came"
fi
notice=$(notice_window)
# Start-up goes on while the notice is open: the first cycle's line comes.
if [ "$cause" = nul ]; then
    await grep -q SRV-FILE01 Jobs.log || fail "start-up waited for the notice"
fi

# The manager's stacking order, bottom first: the notice after every other window of the program that it
# lists (the main window among them while it is shown).
above() {
    local order w last=""
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g')
    for w in $order; do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{print $3}')" = "$pid" ] && last=$w
    done
    [ "$cause" = later ] || grep -q -x "$(printf '0x%x' "$main")" <<<"$order" || return 1
    [ "$last" = "$(printf '0x%x' "$notice")" ]
}
# The frame buffer at the notice's place holds the notice's own picture, and that picture has text: dark
# pixels on the light face of the box, neither black nor blank.
seen() {
    local x y
    eval "$(xwininfo -id "$notice" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}')"
    xwd -silent -id "$notice" -out own.xwd || return 1
    python3 - screen/Xvfb_screen0 own.xwd "$x" "$y" <<'PY'
import struct, sys
def load(path):
    data = open(path, 'rb').read()
    h = struct.unpack('>25I', data[:100])
    return h[4], h[5], h[12], h[11] // 8, data[h[0] + h[19] * 12:]
sw, sh, sl, sb, screen = load(sys.argv[1])
w, h, l, b, own = load(sys.argv[2])
x0, y0 = int(sys.argv[3]), int(sys.argv[4])
same = dark = light = 0
for y in range(h):
    for x in range(w):
        p = own[y * l + b * x:y * l + b * x + 3]
        if screen[(y0 + y) * sl + sb * (x0 + x):(y0 + y) * sl + sb * (x0 + x) + 3] == p:
            same += 1
        if max(p) < 80:
            dark += 1
        elif min(p) > 200:
            light += 1
n = w * h
print(f"on screen {same / n:.2f}, dark {dark / n:.3f}, light {light / n:.2f}")
sys.exit(0 if same / n > 0.9 and 0.005 < dark / n < 0.3 and light / n > 0.5 else 1)
PY
}
# Once it is painted, and again 5 s later after a click on each of the program's other windows on screen.
await seen || true
for moment in "when it came" "after the other windows were activated"; do
    if [ "$moment" != "when it came" ]; then
        sleep 5
        for w in "$main" "${report:-}"; do
            [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
            xdotool windowactivate --sync "$w" 2>/dev/null || true
            xdotool mousemove --window "$w" 20 60 click 1
            sleep 0.5
        done
    fi
    above || fail "the notice is beneath another window of the program $moment"
    shown=$(seen) || fail "the screen does not show the notice $moment: $shown"
done

# Answered, it goes; the program runs on.
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$notice" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 20); do notice_window >/dev/null || break; sleep 0.1; done
    notice_window >/dev/null || break
done
! notice_window >/dev/null || fail "the notice stayed after Return"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "notice in view ($cause, $tray): ok"
