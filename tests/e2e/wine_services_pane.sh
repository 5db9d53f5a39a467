#!/usr/bin/env bash
# Runs wardline.exe under Wine on the test run's display (a window manager on Xvfb), in a folder of its own on
# the real Win32 platform, and drives its main window with the mouse and keys against Wine's service control
# manager: a second copy on the folder is refused and the first keeps running; "Show all Services" lists the
# local computer's services; a click on a stopped test service shows its details; the row's menu starts it
# and the state poll follows it to "Running"; the menu stops it, after the question, and the poll follows it
# to "Stopped"; the close request ends it, and Settings holds its export path with Windows' separators. The
# detail boxes are read through the clipboard (select all, copy).
set -euo pipefail
bin=$1
# scripts/wine-tests.sh gives the run its display; a run without that script has none.
[ -n "${WARDLINE_WINE_DISPLAY:-}" ] || { echo "SKIP: not run by scripts/wine-tests.sh: no display"; exit 77; }
. "$(dirname "$0")/window_manager.sh"
need_tools xdotool xwd python3
export DISPLAY=$WARDLINE_WINE_DISPLAY
. "$(dirname "$0")/lib.sh"
dir=$(mktemp -d)
tool() { wine "$bin/wardline_test_services.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    tool remove >/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

cp "$bin"/wardline.exe "$bin"/*.dll "$dir/"
cp -r "$bin/platforms" "$bin/styles" "$dir/"
tool install
computer=$(tool name)
cd "$dir"
printf '%s\r\n' "$computer" > Computers

service=WdlTestStopped
display="Wardline Test Stopped"
main_title=' Wardline  Version 3.0     '

fail() {
    echo "FAIL: $*"
    echo "--- windows"
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
        echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)]"
    done
    echo "--- output"
    cat program*.out 2>/dev/null || true
    keep failed
    exit 1
}

# The visible window titled exactly $1, waiting up to $2 tenths of a second (the wait bound); empty when
# none comes.
window() {
    local id w
    for _ in $(seq "${2:-$WAIT_TENTHS}"); do
        id=""
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { id=$w; break; }
        done
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || true; sleep 0.3; }

# The text of the focused detail box, as the program copies it.
copied() {
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    tool clipboard
}

# With WARDLINE_KEEP_SCREENS set to a folder, the screen at the named moment is kept there.
keep() { [ -z "${WARDLINE_KEEP_SCREENS:-}" ] || xwd -silent -root -out "$WARDLINE_KEEP_SCREENS/$1.xwd"; }
# The program's window as an X dump, for comparing two moments.
snapshot() { xwd -silent -id "$main" -out "$1"; }
# The bands of pixel rows (top-bottom, one a line) that differ between two dumps inside a box given in
# hundredths of the window: x0 x1 y0 y1.
changed_rows() {
    python3 - "$@" <<'PY'
import struct, sys
def load(path):
    data = open(path, 'rb').read()
    h = struct.unpack('>25I', data[:100])
    return h[4], h[5], h[12], data[h[0] + h[19] * 12:]
w, h, line, a = load(sys.argv[1])
_, _, _, b = load(sys.argv[2])
x0, x1, y0, y1 = (int(v) for v in sys.argv[3:7])
x0, x1, y0, y1 = w * x0 // 100, w * x1 // 100, h * y0 // 100, h * y1 // 100
bands = []
for y in range(y0, y1):
    if a[y * line + 4 * x0:y * line + 4 * x1] != b[y * line + 4 * x0:y * line + 4 * x1]:
        if bands and bands[-1][1] == y - 1:
            bands[-1][1] = y
        else:
            bands.append([y, y])
for top, bottom in bands:
    print(top, bottom)
PY
}

wine ./wardline.exe </dev/null >program.out 2>&1 &
pids+=($!)
main=$(window "$main_title")
[ -n "$main" ] || fail "no main window"
sleep 1

# A second copy on the same folder says so and ends; the first runs on.
wine ./wardline.exe </dev/null >program2.out 2>&1 &
second=$!
pids+=($second)
box=$(window Wardline)
[ -n "$box" ] || fail "the second copy showed no box"
keep second-copy
# Return again while the box shows (a key that came before it had the focus is lost).
for _ in 1 2 3 4 5; do
    [ -n "$(window Wardline 1)" ] || break
    activate "$box"
    xdotool key Return
    AWAIT_TENTHS=20 await not_running "$second" && break
done
await not_running "$second" || fail "the second copy did not end"
[ -n "$(window "$main_title" 10)" ] || fail "the first copy's window went"
[ -f .wardline.lock ] || fail "no lock in the data folder"

# "Show all Services" from the Services menu (opened by keys, its first entry active).
activate "$main"
xdotool key alt+v
sleep 0.5
xdotool key Down Down Return
sleep 3

# A click gives the list the focus; typing the display name moves the current row there. The row's place on
# the screen is where the picture changes when the current row moves up by one and back.
eval "$(xdotool getwindowgeometry --shell "$main")"
activate "$main"
xdotool mousemove --window "$main" $((WIDTH * 44 / 100)) $((HEIGHT * 80 / 100)) click 1
sleep 0.5
xdotool type --delay 40 "$display"
xdotool mousemove --window "$main" $((WIDTH * 80 / 100)) $((HEIGHT * 60 / 100))
sleep 0.7
snapshot at.xwd
xdotool key Up
sleep 0.7
snapshot above.xwd
xdotool key Down
# The two rows, one above the other: the lower one is the service's.
bands=$(changed_rows at.xwd above.xwd 28 58 14 86)
[ -n "$bands" ] || fail "the current row did not move"
top=$(echo "$bands" | head -n 1 | cut -d' ' -f1)
bottom=$(echo "$bands" | tail -n 1 | cut -d' ' -f2)
[ $((bottom - top)) -lt $((HEIGHT / 8)) ] || fail "more than two rows changed: $bands"
row_x=$((WIDTH * 40 / 100))
row_y=$((top + (bottom - top) * 3 / 4))

# The detail boxes follow the list and its two buttons in the focus order.
details() {
    local name state
    activate "$main"
    xdotool mousemove --window "$main" "$row_x" "$row_y" click 1
    sleep 1
    xdotool key Tab Tab Tab
    name=$(copied)
    xdotool key Tab
    state=$(copied)
    echo "$name|$state"
}
# Waits for the poll to show the state $1 in the state box, reached from the list by keys (up to the wait
# bound).
poll_shows() {
    local state=""
    activate "$main"
    xdotool key Tab Tab Tab Tab
    for _ in $(seq $((WAIT_TENTHS / 5))); do
        state=$(copied)
        [ "$state" = "$1" ] && return 0
        sleep 0.5
    done
    fail "the state box shows \"$state\", not \"$1\""
}
# Opens the row's menu with a right click and takes the entry $1 places above its end (0: the last).
row_menu() {
    activate "$main"
    xdotool mousemove --window "$main" "$row_x" "$row_y" click 3
    sleep 0.7
    keep "menu-$1"
    local keys=(Up)
    for _ in $(seq "$1"); do keys+=(Up); done
    xdotool key "${keys[@]}" Return
}

[ "$(details)" = "$service|Stopped" ] || fail "details of the clicked row: $(details)"
xdotool key Tab
[ "$(copied)" = "Manual" ] || fail "start type: $(copied)"
xdotool key Tab
[ "$(copied)" = "LocalSystem" ] || fail "start account: $(copied)"
xdotool key Tab
file=$(copied)
[[ "$file" == *wardline_test_service.exe*" $service run" ]] || fail "associated file: $file"

# "Start Service", the menu's last entry.
row_menu 0
tool wait "$service" running || fail "the service did not start"
poll_shows Running
[ "$(details)" = "$service|Running" ] || fail "details of the started service: $(details)"

# "Stop Service", two entries above, after the question.
row_menu 1
question=$(window Wardline)
[ -n "$question" ] || fail "no question before stopping"
keep question
activate "$question"
xdotool key Return
tool wait "$service" stopped || fail "the service did not stop"
poll_shows Stopped
[ "$(details)" = "$service|Stopped" ] || fail "details after the stop: $(details)"

# The close box's request (Alt+F4) ends the program, which saves Settings: its export path is a Windows path.
keep end
activate "$main"
xdotool key alt+F4
await not_running "${pids[0]}" || fail "the close request did not end the program"
export_path=$(sed -n 19p Settings 2>/dev/null | tr -d '\r')
[[ "$export_path" =~ ^[A-Za-z]:\\.+\\AutoExport\.txt$ && "$export_path" != */* ]] ||
    fail "Settings line 19 is no Windows path: $export_path"
echo "services pane under Wine: ok"
