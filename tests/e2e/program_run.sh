#!/usr/bin/env bash
# Runs the real program in a folder of its own against its simulated network, lets start-up and the first
# scheduled cycle run, ends it with SIGTERM (the session ending) and checks the files it left.
set -euo pipefail
binary=$1
dir=$(mktemp -d)
trap 'kill -9 "${pid:-0}" 2>/dev/null || true; rm -rf "$dir"' EXIT
cp "$binary" "$dir/wardline"
cd "$dir"

. "$(dirname "$0")/lib.sh"
crlf SRV-FILE01 SRV-WEB02 > Computers
crlf "Distributed File System;Dfs;Net Message Send to: OPERATOR;;;;;" "Print Spooler;Spooler;;;;;;" > SRV-FILE01
crlf "World Wide Web Publishing Service;W3SVC;Alert;;;;;" > SRV-WEB02

export QT_QPA_PLATFORM=offscreen
./wardline >program.out 2>&1 &
pid=$!

# The first cycle writes the job log during start-up, the last server's line last.
first_cycle_done() { grep -qP '\tSRV-WEB02\t.*\r$' Jobs.log 2>/dev/null; }
await first_cycle_done || echo "the first cycle did not end"
kill -TERM "$pid"
if ! await not_running "$pid"; then
    echo "the program did not end on SIGTERM"; exit 1
fi
wait "$pid" || { echo "exit status $?"; cat program.out; exit 1; }

fail() { echo "FAIL: $*"; echo "--- Jobs.log"; cat -A Jobs.log || true; echo "--- output"; cat program.out; exit 1; }
expect_line() { grep -qP -- "$2" "$1" || fail "$1 lacks a line matching: $2"; }

expect_line Jobs.log '^\S.* \d\d:\d\d:\d\d\tSRV-FILE01\tDfs\tStopped\r$'
expect_line Jobs.log '^The Net Message was successfully sent to OPERATOR\.\r$'
expect_line Jobs.log '^\S.* \d\d:\d\d:\d\d\tSRV-FILE01\tSpooler\tRunning\r$'
expect_line Jobs.log '\tSRV-WEB02\tCould not reach Server, Server not available\.\r$'
[ "$(printf 'SRV-FILE01\tmonitored\r\nSRV-WEB02\tmonitored\r\n')" = "$(cat Computerlist)" ] || fail "Computerlist: $(cat -A Computerlist)"
[ "$(wc -l < Settings)" -eq 20 ] || fail "Settings has $(wc -l < Settings) lines"
[ "$(tail -n 1 Settings)" = $'eof\r' ] || fail "Settings does not end with eof"
grep -q '"localComputer"' SimulatedNetwork.json || fail "no demo network written"
grep -qP '^30\r$' Interval || fail "Interval not created with 30"
grep -qP '^\[Properties:\]\r$' SRV-FILE01 || fail "server file not normalised"
echo "program run: ok"
