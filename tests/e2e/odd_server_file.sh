#!/usr/bin/env bash
# Runs the real program, on a display of its own with a window manager, with three watched servers whose
# second one's file has been made odd: $2 is "mode" (chmod 755, as on a vfat or SMB mount), "nul" (x\0y
# appended) or "program" (a second link to the program file). Start-up tells of a file it leaves alone in a
# box that does not wait: the first cycle runs while it is open, then it is answered; the window is then
# closed by its close request. SRV-B must stay in Computerlist
# and Computers, an odd file must stay byte for byte, and a file with an execute mark is used as before.
set -euo pipefail
binary=$1
case_name=$2
. "$(dirname "$0")/window_manager.sh"
need_tools Xvfb openbox xdotool xprop xmessage
enter_program_folder "$binary"

. "$(dirname "$0")/lib.sh"
crlf SRV-FILE01 SRV-B SRV-WEB02 > Computers
crlf $'SRV-FILE01\tmonitored' $'SRV-B\tmonitored' $'SRV-WEB02\tmonitored' > Computerlist
crlf "Print Spooler;Spooler;;;;;;" > SRV-FILE01
crlf "Print Spooler;Spooler;;;;;;" "" > SRV-B
crlf "World Wide Web Publishing Service;W3SVC;;;;;;" > SRV-WEB02
cat > SimulatedNetwork.json <<'JSON'
{
  "localComputer": "WARDSTATION",
  "computers": [
    {"name": "WARDSTATION", "address": "10.20.0.5", "services": []},
    {"name": "SRV-FILE01", "address": "10.20.0.11",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]},
    {"name": "SRV-B", "address": "10.20.0.12",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]}
  ]
}
JSON
case "$case_name" in
mode) chmod 755 SRV-B ;;
nul) printf 'x\0y' >> SRV-B ;;
program) rm SRV-B && ln wardline SRV-B ;;
*) echo "unknown case $case_name"; exit 2 ;;
esac
before=$(sha256sum SRV-B)
program_before=$(sha256sum wardline)

start_display
unset QT_QPA_PLATFORM

fail() {
    echo "FAIL: $*"
    echo "--- files"; ls -la
    echo "--- Jobs.log"; cat -A Jobs.log 2>/dev/null || true
    echo "--- output"; cat program.out 2>/dev/null || true
    exit 1
}

./wardline >>program.out 2>&1 &
pid=$!
pids+=($pid)
main=$(window ' Wardline  Version 3.0     ')
[ -n "$main" ] || fail "the main window did not come"
# The first cycle ends start-up; what start-up tells of SRV-B's file does not wait for an answer.
first_cycle_done() { grep -qP '\tSRV-WEB02\t.*\r$' Jobs.log 2>/dev/null; }
await first_cycle_done || fail "start-up did not finish"
if [ "$case_name" != mode ]; then
    answer_box "start-up tells of SRV-B's file"
fi
sleep 0.5
[ -z "$(shown Wardline)" ] || fail "a box more at start-up"

# The window's close request, through the window manager; asked again while the window shows (a key sent
# in the moment the manager hands the focus over can be lost).
for _ in 1 2 3; do
    [ -n "$(shown ' Wardline  Version 3.0     ')" ] || break
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.3
    xdotool key alt+F4
    AWAIT_TENTHS=50 await not_running "$pid" && break
done
await not_running "$pid" || fail "the close request did not end the program"

[ "$(cat Computerlist)" = "$(printf 'SRV-FILE01\tmonitored\r\nSRV-B\tmonitored\r\nSRV-WEB02\tmonitored\r\n')" ] ||
    fail "Computerlist: $(cat -A Computerlist)"
[ "$(cat Computers)" = "$(printf 'SRV-FILE01\r\nSRV-B\r\nSRV-WEB02\r\n')" ] || fail "Computers: $(cat -A Computers)"
[ "$(sha256sum wardline)" = "$program_before" ] || fail "the program file changed"
if [ "$case_name" = mode ]; then
    grep -qP '^\[Properties:\]\r$' SRV-B || fail "the file with an execute mark was not normalised"
    grep -qP '\tSRV-B\tSpooler\t' Jobs.log || fail "SRV-B's service was not checked"
    [ "$(stat -c %a SRV-B)" = 755 ] || fail "SRV-B lost its mode: $(stat -c %a SRV-B)"
else
    [ "$(sha256sum SRV-B)" = "$before" ] || fail "SRV-B's file changed"
    grep -qP '\tSRV-B\tFile of the Server left as it is, .*: no Service checked\.\r$' Jobs.log ||
        fail "no job-log line for the file left alone"
fi
echo "odd server file ($case_name): ok"
