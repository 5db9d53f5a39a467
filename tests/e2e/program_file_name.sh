#!/usr/bin/env bash
# Runs the real program, on a display of its own with a window manager, in a folder that holds it as
# "wardline" while a server WARDLINE is listed in Computers and Computerlist and is the local computer's name.
# Start-up, "&Local ", "Add Server" (in other letter cases, with an extension), "&Exit Program", a second start
# and the session ending must leave the program file byte for byte as it was. The first cycle writes a job-log
# line for the refused server, which has nothing checked.
set -euo pipefail
binary=$1
. "$(dirname "$0")/window_manager.sh"
need_tools Xvfb openbox xdotool xprop xmessage
enter_program_folder "$binary"

. "$(dirname "$0")/lib.sh"
crlf WARDLINE SRV-FILE01 > Computers
crlf $'WARDLINE\tmonitored' $'SRV-FILE01\tmonitored' > Computerlist
crlf "Print Spooler;Spooler;;;;;;" > SRV-FILE01
cat > SimulatedNetwork.json <<'JSON'
{
  "localComputer": "WARDLINE",
  "computers": [
    {"name": "WARDLINE", "address": "10.20.0.5",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]},
    {"name": "SRV-FILE01", "address": "10.20.0.11",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]}
  ]
}
JSON
before=$(sha256sum wardline)

Xvfb -displayfd 3 -screen 0 1280x1024x24 3>display.txt >/dev/null 2>&1 &
pids+=($!)
await test -s display.txt
export DISPLAY=:$(cat display.txt)
rm display.txt
start_window_manager && pids+=("$WINDOW_MANAGER_PID") ||
    { pids+=("$WINDOW_MANAGER_PID"); echo "FAIL: openbox manages no window"; exit 1; }
unset QT_QPA_PLATFORM

fail() {
    echo "FAIL: $*"
    echo "--- windows"
    for w in $(xdotool search --pid "${pid:-0}" --onlyvisible --name . 2>/dev/null || true); do
        echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)]"
    done
    [ "$(sha256sum wardline 2>/dev/null)" = "$before" ] || echo "FAIL: the program file is no longer as it was"
    echo "--- output"
    cat program.out 2>/dev/null || true
    exit 1
}

# The id of the program's visible window titled exactly $1, now; empty when there is none.
# The same, waiting up to $2 tenths of a second (the wait bound) for it.
# True when the program's window titled $1 has gone, waiting up to $2 tenths of a second.
# Answers the program's message box with Enter (again, should the key have come before the box had the focus).
# Presses a main-window button by its mnemonic until the window titled $2 shows (or, for "ended", the program
# ends). A mnemonic shared with another button only gives the button the focus, which the space bar then presses;
# should the key have reached the other button, Escape closes what it opened before the next try.
press() {
    press_keys "alt+$1" "$2"
}
# Presses the button $1 Shift+Tab steps before "&Add Server..." ("&Local " is 2, "&Exit Program" 4: past the
# servers pane, the first in the window, to the last): the menu bar takes the keys those buttons share with it.
# Alt+V and Escape first make Alt+A begin at "&Add Server..." again.
press_before_add() {
    local keys="alt+a" i
    for i in $(seq "$1"); do keys="$keys shift+Tab"; done
    press_keys "alt+v Escape Escape $keys" "$2"
}
press_keys() {
    local main key
    for _ in 1 2 3 4; do
        # What the last try asked for may have come late (a busy machine): it is not asked for twice.
        brought "$2" && return 0
        main=$(window ' Wardline  Version 3.0     ')
        [ -n "$main" ] || fail "no main window"
        xdotool windowactivate --sync "$main" 2>/dev/null || true
        sleep 0.3
        for key in $1; do
            xdotool key "$key"
            sleep 0.3
        done
        xdotool key space
        AWAIT_TENTHS=30 await brought "$2" && return 0
        xdotool key Escape
    done
    await brought "$2" || fail "$1 did not bring $2"
}
# True when the window titled $1 shows (or, for "ended", the program has ended).
brought() {
    if [ "$1" = ended ]; then
        not_running "$pid"
    else
        [ -n "$(shown "$1")" ]
    fi
}
start() {
    ./wardline >>program.out 2>&1 &
    pid=$!
    pids+=($pid)
    # WARDLINE is in both lists: start-up refuses it once.
    answer_box "start-up"
    [ -n "$(window ' Wardline  Version 3.0     ')" ] || fail "the main window did not come"
    sleep 1.5
    [ -z "$(shown Wardline)" ] || fail "a second box at start-up"
}

start
[ "$(sha256sum wardline)" = "$before" ] || fail "start-up changed the program file"
await grep -qP '\tWARDLINE\tInvalid Servername: no Service checked\.\r$' Jobs.log ||
    fail "no job-log line for the refused server: $(cat -A Jobs.log 2>/dev/null)"

press_before_add 2 Wardline
answer_box "&Local "

press a 'Add Server'
add=$(window 'Add Server')
[ -n "$add" ] || fail "no Add Server window"
# The program's name in other letter cases and with an extension. (Names with letters outside the keyboard's
# map are typed by key events in the unit tests: xdotool remaps a key for each and the program may see the key
# before the new map.)
for typed in wardline WARDLINE.EXE; do
    xdotool windowactivate --sync "$add" key ctrl+a
    xdotool type --delay 20 "$typed"
    xdotool key Return
    answer_box "Add Server $typed"
done
xdotool windowactivate --sync "$add" key alt+c
gone 'Add Server' 50 || fail "Add Server stayed open"

press_before_add 4 ended
[ "$(sha256sum wardline)" = "$before" ] || fail "the program file changed"
[ "$(cat Computerlist)" = "$(printf 'SRV-FILE01\tmonitored\r\n')" ] || fail "Computerlist: $(cat -A Computerlist)"
[ "$(cat -A Settings | tail -n 1)" = 'eof^M$' ] || fail "Settings: $(cat -A Settings)"

# Once more, ended by the session ending.
start
kill -TERM "$pid"
await not_running "$pid" || fail "the program did not end on SIGTERM"

[ "$(sha256sum wardline)" = "$before" ] || fail "the program file changed"
[ -x wardline ] || fail "the program file lost its mode"
[ "$(ls | grep -ci '^wardline')" -eq 1 ] || fail "another file named like the program: $(ls)"
grep -qP '^\[Properties:\]\r$' SRV-FILE01 || fail "the other server's file was not normalised"
echo "program file name: ok"
