#!/usr/bin/env bash
# Starts the real program twice in a folder with 300 server files, under strace, each run ended by SIGTERM
# (which saves Computerlist and Settings). The first start normalises the 100 files that need it and makes
# Interval and the settings; the second start finds every file as it would write it and must rename none of
# them and open none of them for writing: only the job log takes its lines (and the lock its path).
set -euo pipefail
binary=$1
command -v strace >/dev/null || { echo "FAIL: strace is not installed (scripts/deps.sh installs it)"; exit 1; }
strace -f -qq -o /dev/null true || { echo "FAIL: strace cannot trace a process here"; exit 1; }
dir=$(mktemp -d)
trap 'kill -9 "${pid:-0}" 2>/dev/null || true; rm -rf "$dir"' EXIT
cp "$binary" "$dir/wardline"
cd "$dir"

servers=300
. "$(dirname "$0")/lib.sh"
template=("[Properties:]" "[Servername / Alias:]" "" "[IP Address / Subnet:]" "" "[Role / Priority:]" ""
    "[Location / Department:]" "" "[Responsibles / Contact:]" "" "[Action list for monitoring staff]" ""
    "[Remarks / Comments:]" "" "[EOF]")
: > Computers
: > Computerlist
{
    echo '{ "localComputer": "WARDSTATION", "computers": ['
    echo '  {"name": "WARDSTATION", "address": "10.0.0.1", "services": []}'
    for i in $(seq "$servers"); do
        name=$(printf 'SRV-%04d' "$i")
        crlf "$name" >> Computers
        crlf "$name"$'\tmonitored' >> Computerlist
        echo "  ,{\"name\": \"$name\", \"address\": \"10.1.$((i / 250)).$((i % 250 + 2))\","
        echo "    \"services\": [{\"name\": \"Spooler\", \"displayName\": \"Print Spooler\", \"state\": \"running\"}]}"
        case $((i % 3)) in
        0) crlf "Print Spooler;Spooler;Alert;;;;;" "${template[@]}" > "$name" ;;             # normalised
        1) crlf "Print Spooler;Spooler;Alert;;;;;" "" > "$name" ;;                          # no properties
        2) crlf "" "Print Spooler;Spooler;Alert;;;;;" "${template[@]}" > "$name" ;;         # an empty line
        esac
    done
    echo '] }'
} > SimulatedNetwork.json

export QT_QPA_PLATFORM=offscreen
last=$(printf 'SRV-%04d' "$servers")

fail() { echo "FAIL: $*"; echo "--- output"; cat "$dir"/run*.out 2>/dev/null || true; exit 1; }

# The cycles that have checked the last server so far.
checked() { cat Jobs.log 2>/dev/null | grep -c "$last" || true; }
checked_by() { [ "$(checked)" -ge "$1" ]; }

# One start under strace, until the first cycle has checked the last server, then SIGTERM.
run() {
    strace -f -qq -o "trace$1" -e trace=openat,open,creat,rename,renameat,renameat2 ./wardline >"run$1.out" 2>&1 &
    pid=$!
    # The log holds the lines of the starts before.
    await checked_by "$1"
    [ "$(checked)" -ge "$1" ] || fail "start $1 did not finish its first cycle"
    sleep 0.5
    kill -TERM "$(pgrep -P "$pid" -x wardline)"
    wait "$pid" || fail "start $1: exit status $?"
}

# The data folder's files that a trace opened for writing or renamed, one name a line.
written() {
    grep -E 'rename|O_WRONLY|O_RDWR|O_CREAT' "trace$1" | grep -v ' = -1 ' |
        grep -oE "\"$dir/[^\"]*\"" | tr -d '"' | sed "s|^$dir/||" | sed -E 's/^\.~(.*)\.[a-z0-9]{8}\.tmp$/\1/' | sort -u
}

run 1
first=$(written 1)
for i in 1 2 4 5; do
    name=$(printf 'SRV-%04d' "$i")
    grep -qx "$name" <<<"$first" || fail "the first start did not normalise $name (the trace sees no write)"
done
grep -qP '^\[EOF\]\r$' SRV-0001 || fail "SRV-0001 was not normalised"
[ "$(head -c 2 SRV-0002)" = "Pr" ] || fail "SRV-0002 still starts with an empty line"
! grep -qx SRV-0003 <<<"$first" || fail "the first start wrote SRV-0003, which was normalised"

before=$(sha256sum SRV-* Computers Computerlist Settings Interval SimulatedNetwork.json)
run 2
second=$(written 2 | grep -vx -e Jobs.log -e .wardline.lock || true)
[ -z "$second" ] || fail "the second start wrote or renamed: $(echo $second | head -c 400)"
renamed=$(grep -E 'rename' trace2 | grep -F "\"$dir/" || true)
[ -z "$renamed" ] || fail "the second start renamed in the data folder: $(head -5 <<<"$renamed")"
[ "$(sha256sum SRV-* Computers Computerlist Settings Interval SimulatedNetwork.json)" = "$before" ] ||
    fail "the files changed in the second start"
# Start-up reads each server file once (the name rule and the normalisation share the read) and the first
# cycle once more; the folder is listed once by start-up's lookups, whatever the number of files.
reads=$(grep -F "\"$dir/SRV-0003\"" trace2 | grep -v ' = -1 ' | grep -c 'O_RDONLY' || true)
[ "$reads" -le 2 ] || fail "the second start opened SRV-0003 $reads times (once at start-up, once in the cycle)"
listings=$(grep -E "\"$dir/?\".*O_NONBLOCK.*O_DIRECTORY" trace2 | grep -v ' = -1 ' | grep -c . || true)
[ "$listings" -le 1 ] || fail "the second start listed the data folder $listings times"
echo "unchanged files: ok ($(echo "$first" | grep -c SRV-) server files written at the first start, none at the second)"
