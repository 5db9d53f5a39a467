#!/usr/bin/env bash
# Runs the real program under Albanian dates (which Qt cannot read back in their own long form) with
# accented names and paths: the scheduler keeps its interval, names from SimulatedNetwork.json match the
# server file's ANSI bytes, a computer without an address answers its ping, and the failure actions start a
# program and play a sound at accented paths.
set -euo pipefail
binary=$1
dir=$(mktemp -d)
trap 'kill -9 "${pid:-0}" 2>/dev/null || true; rm -rf "$dir"' EXIT
cp "$binary" "$dir/wardline"
cd "$dir"

tools="$dir/Prüfungen"
mkdir -p "$tools"
printf '#!/bin/sh\necho started >> "$(dirname "$0")/started"\n' > "$tools/prüfung.sh"
chmod +x "$tools/prüfung.sh"
printf 'RIFF\x24\x00\x00\x00WAVEfmt ' > "$tools/sirène.wav"

cat > SimulatedNetwork.json <<'JSON'
{
  "localComputer": "WARDSTATION",
  "computers": [
    {"name": "WARDSTATION", "address": "127.0.0.1"},
    {"name": "SRV-A", "services": [
      {"name": "Wächter", "displayName": "Überwachung", "state": "running"},
      {"name": "Dfs", "displayName": "Distributed File System", "state": "stopped"}]}
  ]
}
JSON
# The program's files are ANSI (Windows-1252): "ä" is \xE4, "ü" \xFC, "è" \xE8, "Ü" \xDC.
ansi() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1252; }
. "$(dirname "$0")/lib.sh"
crlf SRV-A > Computers
{
    ansi "Überwachung;Wächter;;;;;;"; printf '\r\n'
    ansi "Dfs;Dfs;Start program: $tools/prüfung.sh;Play Sound: $tools/sirène.wav;;;;"; printf '\r\n'
    crlf '[Properties:]'
} > SRV-A
crlf 30 > Interval

export QT_QPA_PLATFORM=offscreen
LC_ALL=sq_AL.UTF-8 LANG=sq_AL.UTF-8 ./wardline >program.out 2>&1 &
pid=$!

fail() { echo "FAIL: $*"; echo "--- Jobs.log"; cat -A Jobs.log 2>/dev/null || true; echo "--- output"; cat program.out; exit 1; }
count() { if [ -f Jobs.log ]; then LC_ALL=C grep -c -- "$1" Jobs.log || true; else echo 0; fi; }
running=$'\tSRV-A\tW\xe4chter\tRunning\r'

first_cycle_done() { [ "$(count "$running")" -ge 1 ] && [ -f "$tools/started" ]; }
await first_cycle_done
[ "$(count "$running")" -ge 1 ] || fail "the first cycle did not check the service named in the network file"
# Several ticks of the one-second scheduler: with Interval 30 none of them may run another cycle.
sleep 5
kill -TERM "$pid"
await not_running "$pid" || fail "the program did not end on SIGTERM"
wait "$pid" || fail "exit status $?"

[ "$(count "$running")" -eq 1 ] || fail "$(count "$running") scheduled cycles in 6 seconds with Interval 30"
LC_ALL=C grep -qP '^\d+\.\d+\.\d{4} \d+:\d\d:\d\d E (PARADITES|PASDITES)\t' Jobs.log ||
    fail "the job log's times are not Albanian: the locale was not in force"
LC_ALL=C grep -q 'Could not reach Server' Jobs.log && fail "SRV-A, without an address, did not answer its ping"
[ "$(count "$(ansi "Program started: $tools/prüfung.sh")")" -eq 1 ] || fail "no start of the accented program"
[ "$(wc -l < "$tools/started")" -eq 1 ] || fail "the program ran $(wc -l < "$tools/started") times"
[ "$(count "$(ansi "Play Sound $tools/sirène.wav successfully")")" -eq 1 ] || fail "no sound at the accented path"
echo "locale and accents: ok"
