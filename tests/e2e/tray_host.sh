#!/usr/bin/env bash
# Runs the real program under Xvfb with the openbox window manager and checks where "Show in &Tray only"
# leaves the main window, driven by keys: the button (Alt+T) and the menu " &Window " (Alt+W, Return).
#   none  no tray host: the window has a task-bar entry, and both minimise it (it stays in the manager's
#         client list, iconic) instead of withdrawing it; the manager brings it back.
#   gone  a tray host (trayer) at start-up: the window has no task-bar entry and the button withdraws it; when
#         the tray host ends, the window comes back minimised with a task-bar entry, and the menu then
#         minimises it.
set -Eeuo pipefail
binary=$1
case=$2
. "$(dirname "$0")/window_manager.sh"
tools=(Xvfb openbox xdotool xprop xwininfo xmessage)
[ "$case" = gone ] && tools+=(trayer)
need_tools "${tools[@]}"

dir=$(mktemp -d)
xvfb=0 wm=0 prog=0 tray=0
cleanup() {
    for p in "$prog" "$tray" "$wm" "$xvfb"; do
        [ "$p" -gt 0 ] && { kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; } || true
    done
    rm -rf "$dir" || true
}
trap cleanup EXIT
trap 'fail "line $LINENO failed: $BASH_COMMAND"' ERR
cp "$binary" "$dir/wardline"
cd "$dir"

fail() {
    echo "FAIL ($case): $*"
    if [ "$prog" -gt 0 ] && kill -0 "$prog" 2>/dev/null; then
        echo "--- the program runs; its windows"
        for w in $(xdotool search --pid "$prog" --name . 2>/dev/null || true); do
            echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)] $(state "$w")" \
                "$(xprop -id "$w" _NET_WM_WINDOW_TYPE _NET_WM_STATE 2>/dev/null | tr '\n' ' ')"
        done
        echo "--- client list: $(xprop -root _NET_CLIENT_LIST 2>/dev/null)"
    fi
    echo "--- output"; cat program.out 2>/dev/null || true
    echo "--- openbox"; cat openbox.out 2>/dev/null || true
    echo "--- trayer"; cat trayer.out 2>/dev/null || true
    exit 1
}
. "$(dirname "$0")/lib.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>xvfb.out &
xvfb=$!
await test -s display || fail "Xvfb did not start"
export DISPLAY=":$(cat display)"
start_window_manager "$dir/openbox.out" && wm=$WINDOW_MANAGER_PID || { wm=$WINDOW_MANAGER_PID; fail "openbox manages no window"; }

# The tray host holds the selection _NET_SYSTEM_TRAY_S0 of screen 0.
tray_owned() { xdotool search --classname trayer >/dev/null 2>&1 && [ -n "$(xwininfo -root -tree | grep -i trayer)" ]; }
if [ "$case" = gone ]; then
    trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
        --SetDockType true >trayer.out 2>&1 &
    tray=$!
    await tray_owned || fail "trayer did not start"
fi

# The main window, shown, minimised or withdrawn: the one of the program's windows with the caption.
main_window() { xdotool search --pid "$prog" --name 'Wardline  Version' 2>/dev/null | head -n 1 || true; }
state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
# A window a task bar lists: in the manager's client list, a normal window (a utility window, the program's
# type with a tray host, is left out) and not marked to be left out.
in_client_list() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")\b"; }
has_taskbar_entry() {
    in_client_list "$1" && ! xprop -id "$1" _NET_WM_STATE | grep -q SKIP_TASKBAR &&
        xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL'
}
shown() { [ "$(state "$1")" = Normal ] && xwininfo -id "$1" | grep -q IsViewable; }
minimised() { [ "$(state "$1")" = Iconic ] && in_client_list "$1"; }
withdrawn() { ! xwininfo -id "$1" | grep -q IsViewable && ! in_client_list "$1"; }

press() {
    local w=$1
    shift
    for _ in $(seq "$WAIT_TENTHS"); do
        xdotool windowactivate "$w" >/dev/null 2>&1 || true
        sleep 0.1
        if [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ]; then
            for key in "$@"; do
                xdotool key --clearmodifiers "$key"
                sleep 0.3
            done
            return
        fi
    done
    fail "window $w did not get the focus for $*"
}
# Presses the keys on the shown window until it is in the state asked, up to three times (a key sent in the
# moment the manager hands the focus over can be lost); pressed again only while the window still shows.
hide_by() {
    local want=$1 w
    shift
    w=$(main_window)
    await shown "$w" || fail "the main window is not shown before $*"
    for _ in 1 2 3; do
        press "$w" "$@"
        AWAIT_TENTHS=100 await "$want" "$w" && return
        shown "$w" || break
    done
    await "$want" "$w" || fail "$* left the main window $(state "$w"), not $want"
}
bring_back() {
    local w
    w=$(main_window)
    xdotool windowactivate "$w" >/dev/null 2>&1 || true
    await shown "$w" || fail "the window manager did not bring the main window back"
}

QT_QPA_PLATFORM=xcb ./wardline >program.out 2>&1 &
prog=$!
main_shown() { local w; w=$(main_window); [ -n "$w" ] && shown "$w"; }
await main_shown || fail "the main window did not show"
w=$(main_window)
# Start-up's first cycle ends with "&Check Services Now..." enabled; from then on the window takes keys.
sleep 2

case $case in
none)
    has_taskbar_entry "$w" || fail "without a tray host the main window has no task-bar entry"
    hide_by minimised alt+t
    has_taskbar_entry "$w" || fail "the minimised window lost its task-bar entry"
    bring_back
    hide_by minimised alt+w Return
    has_taskbar_entry "$w" || fail "the minimised window lost its task-bar entry"
    bring_back
    echo "tray host (none): ok, the button and the menu minimise the window"
    ;;
gone)
    ! has_taskbar_entry "$w" || fail "with a tray host the main window has a task-bar entry"
    hide_by withdrawn alt+t
    kill "$tray"
    wait "$tray" 2>/dev/null || true
    tray=0
    await minimised "$w" || fail "the tray host ended: the hidden window did not come back, it is $(state "$w")"
    has_taskbar_entry "$w" || fail "the window back from the lost tray has no task-bar entry"
    bring_back
    hide_by minimised alt+w Return
    has_taskbar_entry "$w" || fail "the minimised window lost its task-bar entry"
    echo "tray host (gone): ok, the hidden window came back minimised when the tray host ended"
    ;;
*)
    fail "unknown case $case"
    ;;
esac

kill -TERM "$prog"
await sh -c "! kill -0 $prog" || fail "the program did not end on SIGTERM"
status=0
wait "$prog" || status=$?
prog=0
[ "$status" -eq 0 ] || fail "exit status $status"
