#!/usr/bin/env bash
# Drives the real program's main window by keys, on a display of its own with a window manager, case by case:
#   remove  Computerlist SRV-DB01 (monitored) and NOTES.TXT, a file notes.txt: SRV-DB01 chosen in the servers
#           pane, "&Remove Server" answered OK, "&Remove Server" again answered OK: the second press finds no
#           server chosen, so NOTES.TXT and notes.txt stay
#   keys    Alt+L and Alt+E, which the menu bar shares with "&Local " and "&Exit Program", open the menus "   &Log   "
#           and "&Email Options"; Alt+R still presses "&Remove Server", Alt+A gives "&Add Server..." the focus
set -euo pipefail
binary=$1
case_name=$2
. "$(dirname "$0")/window_manager.sh"
need_tools Xvfb openbox xdotool xprop xmessage
enter_program_folder "$binary"

. "$(dirname "$0")/lib.sh"
crlf SRV-DB01 > Computers
crlf $'SRV-DB01\tmonitored' NOTES.TXT > Computerlist
crlf "Print Spooler;Spooler;;;;;;" "[Properties:]" "[EOF]" > SRV-DB01
crlf "notes of the day" > notes.txt
notes=$(sha256sum notes.txt)
cat > SimulatedNetwork.json <<'JSON'
{
  "localComputer": "WARDSTATION",
  "computers": [
    {"name": "WARDSTATION", "address": "10.20.0.5",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]},
    {"name": "SRV-DB01", "address": "10.20.0.11",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]}
  ]
}
JSON

Xvfb -displayfd 3 -screen 0 1280x1024x24 3>display.txt >/dev/null 2>&1 &
pids+=($!)
await test -s display.txt
export DISPLAY=:$(cat display.txt)
rm display.txt
start_window_manager && pids+=("$WINDOW_MANAGER_PID") ||
    { pids+=("$WINDOW_MANAGER_PID"); echo "FAIL: openbox manages no window"; exit 1; }
unset QT_QPA_PLATFORM

main_title=' Wardline  Version 3.0     '
fail() {
    echo "FAIL: $*"
    echo "--- windows"
    for w in $(xdotool search --pid "${pid:-0}" --onlyvisible --name . 2>/dev/null || true); do
        echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)] $(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)"
    done
    echo "--- files"
    ls -la
    echo "--- output"
    cat program.out 2>/dev/null || true
    exit 1
}

# The program's visible windows titled exactly $1 whose type is (or, with "!", is not) a pop-up menu; the menus
# carry the program's name as the boxes do.
windows_titled() {
    local id type
    for id in $(xdotool search --pid "$pid" --onlyvisible --name . 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
        type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null || true)
        case "$2" in
        menu) [[ "$type" == *POPUP_MENU* ]] && echo "$id" ;;
        *) [[ "$type" != *POPUP_MENU* ]] && echo "$id" ;;
        esac
    done
    return 0
}
# The first such window, waiting up to $3 tenths of a second (the wait bound); empty when none comes.
wait_window() {
    local id=""
    for _ in $(seq "${3:-$WAIT_TENTHS}"); do
        id=$(windows_titled "$1" "$2" | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
gone() {
    for _ in $(seq "${3:-$WAIT_TENTHS}"); do
        [ -z "$(windows_titled "$1" "$2")" ] && return 0
        sleep 0.1
    done
    return 1
}
main_window() {
    local main
    main=$(wait_window "$main_title" window)
    [ -n "$main" ] || fail "no main window"
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.3
}
# Answers the message box that must come with the key $2 (Return: its default button OK).
answer_box() {
    local box
    box=$(wait_window Wardline box)
    [ -n "$box" ] || fail "no message box came ($1)"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    sleep 0.3
    xdotool key "$2"
    gone Wardline box || fail "the message box stayed ($1)"
}
# Alt+V opens the Services menu and Escape closes it and leaves the menu bar: Alt+A starts from its first
# button again.
leave_menu_bar() {
    xdotool key alt+v
    [ -n "$(wait_window Wardline menu)" ] || fail "Alt+V opened no menu"
    xdotool key Escape Escape
    gone Wardline menu || fail "Escape left the menu open"
    sleep 0.2
}
# Gives the servers pane the focus: Alt+A reaches "&Add Server..." first (it shares its key with "Reset &Alert"
# and takes the focus only), three Shift+Tab go back past "&Browse..." and "&Local " to the pane.
focus_pane() {
    main_window
    leave_menu_bar
    xdotool key alt+a
    sleep 0.2
    xdotool key shift+Tab shift+Tab shift+Tab
    sleep 0.2
}

./wardline >>program.out 2>&1 &
pid=$!
pids+=($pid)
main_window
sleep 1.5
[ -z "$(windows_titled Wardline box)" ] || fail "a box at start-up"

case "$case_name" in
remove)
    # Down and Up: the first server chosen.
    focus_pane
    xdotool key Down
    sleep 0.2
    xdotool key Up
    sleep 0.3
    xdotool key alt+r
    answer_box "the first Remove" Return
    await test ! -e SRV-DB01
    [ ! -e SRV-DB01 ] || fail "SRV-DB01 was not the server removed"
    [ "$(cat Computers)" = "" ] || fail "Computers: $(cat -A Computers)"

    main_window
    xdotool key alt+r
    answer_box "the second Remove" Return
    sleep 0.5
    [ -e notes.txt ] || fail "the second Remove deleted notes.txt"
    [ "$(sha256sum notes.txt)" = "$notes" ] || fail "notes.txt changed"

    kill -TERM "$pid"
    await not_running "$pid" || fail "the program did not end on SIGTERM"
    [ "$(cat Computerlist)" = "$(printf 'NOTES.TXT\r\n')" ] || fail "Computerlist: $(cat -A Computerlist)"
    ;;
keys)
    # Alt+L: the Log menu, whose "Delele Logfile" asks its question; Escape answers Cancel.
    main_window
    xdotool key alt+l
    [ -n "$(wait_window Wardline menu)" ] || fail "Alt+L opened no menu"
    [ -z "$(windows_titled Wardline box)" ] || fail "Alt+L pressed \"&Local \""
    xdotool key Down Return
    answer_box "Delele Logfile" Escape
    sleep 0.3
    [ -s Jobs.log ] || fail "the job log was deleted"

    # Alt+E: the Email Options menu, whose one entry opens the e-mail options.
    main_window
    xdotool key alt+e
    [ -n "$(wait_window Wardline menu)" ] || fail "Alt+E opened no menu"
    xdotool key Return
    options=$(wait_window 'Set Email Options' window)
    [ -n "$options" ] || fail "the e-mail options did not open"
    kill -0 "$pid" 2>/dev/null || fail "Alt+E pressed \"&Exit Program\""
    xdotool windowactivate --sync "$options" key alt+F4 2>/dev/null || true
    gone 'Set Email Options' window || fail "the e-mail options stayed"

    # A key of one button alone still presses it: nothing is chosen, so "Please select an Item ".
    main_window
    xdotool key alt+r
    answer_box "Alt+R" Return

    # The key of two buttons takes the focus to the first; the space bar presses it.
    main_window
    leave_menu_bar
    xdotool key alt+a
    sleep 0.3
    [ -z "$(wait_window 'Add Server' window 5)" ] || fail "Alt+A pressed \"&Add Server...\" by itself"
    xdotool key space
    add=$(wait_window 'Add Server' window)
    [ -n "$add" ] || fail "Alt+A and space did not press \"&Add Server...\""
    xdotool windowactivate --sync "$add" key alt+c 2>/dev/null || true
    gone 'Add Server' window || fail "Add Server stayed open"
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "main window keys, $case_name: ok"
