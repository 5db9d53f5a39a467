#!/usr/bin/env bash
# Runs wardline.exe under Wine in a folder of its own on the real Win32 platform: a watched test service
# that has stopped by itself is logged "Stopped", alarmed and restarted through Wine's service control
# manager by the first scheduled cycle.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
tool() { wine "$bin/wardline_test_services.exe" "$@" </dev/null 2>&1 | tr -d '\r'; }
cleanup() {
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null || true
    tool remove >/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

cp "$bin"/wardline.exe "$bin"/*.dll "$dir/"
cp -r "$bin/platforms" "$bin/styles" "$dir/"
tool install
computer=$(tool name)
cd "$dir"

. "$(dirname "$0")/lib.sh"
crlf "$computer" > Computers
crlf "Wardline Test Self Stop;WdlTestSelfStop;Alert;Restart Service;;;;" > "$computer"

# The service runs, then stops by itself.
tool start WdlTestSelfStop
tool wait WdlTestSelfStop running
tool wait WdlTestSelfStop stopped

# Wine hands WINEQT_ variables to the program without their WINE prefix.
WINEQT_QPA_PLATFORM=offscreen wine ./wardline.exe </dev/null >program.out 2>&1 &
pid=$!

fail() { echo "FAIL: $*"; echo "--- Jobs.log"; cat -A Jobs.log 2>/dev/null || true; echo "--- output"; cat program.out; exit 1; }
# The restart is the last of the failure's actions; its line is whole once it ends in CR LF.
restarted() { grep -qP 'restart service : WdlTestSelfStop.*\r$' Jobs.log 2>/dev/null; }
await restarted || fail "no restart in the job log"
expect_line() { grep -qP -- "$2" "$1" || fail "$1 lacks a line matching: $2"; }
# Date and time as the user's locale writes them.
expect_line Jobs.log "^\S+ \d?\d:\d\d:\d\d( [AP]M)?\t$computer\tWdlTestSelfStop\tStopped\r$"
expect_line Jobs.log '^Alert activated\r$'
expect_line Jobs.log '^Attemp to restart service : WdlTestSelfStop Successfull\r$'

[ ! -e SimulatedNetwork.json ] || fail "the simulated network was written"
echo "program run under Wine: ok"
