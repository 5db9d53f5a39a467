#!/usr/bin/env bash
# Close requests (signals) on the real program, case by case:
#   second-copy  a second copy stopped by SIGTERM, SIGHUP or SIGINT while its "Only one Instance allowed !"
#                box is open leaves every file of the data folder byte for byte as it was, also one started
#                with another runtime folder; the first copy, ended by SIGHUP, saves like SIGTERM
#   read-only    the data folder turns read-only (a tmpfs remounted read-only): SIGTERM ends the program,
#                the files stay as they were and the failed saves go to standard error
#   full         the same with a full data folder (a tmpfs filled up); the failures go to the job log where
#                its last block has room, else to standard error
# The last two need to mount (root, in a mount namespace of their own) and are skipped where the machine
# cannot.
set -euo pipefail
binary=$1
case_name=$2

if [ "$case_name" != second-copy ] && [ -z "${WARDLINE_IN_NAMESPACE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting a tmpfs needs root"; exit 77; }
    unshare --mount --propagation private true 2>/dev/null || { echo "SKIP: no mount namespace here"; exit 77; }
    exec env WARDLINE_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi

dir=$(mktemp -d)
out=$(mktemp -d)
pids=()
mounted=""
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    [ -n "$mounted" ] && umount -l "$dir" 2>/dev/null || true
    rm -rf "$dir" "$out"
}
trap cleanup EXIT

if [ "$case_name" != second-copy ]; then
    mount -t tmpfs -o size=64m tmpfs "$dir" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }
    mounted=1
fi
cp "$binary" "$dir/wardline"
cd "$dir"

. "$(dirname "$0")/lib.sh"
crlf SRV-FILE01 SRV-WEB02 > Computers
# Line ends the program writes as CR LF: its save of Computerlist has something to write (a file that holds
# what a save would write is left alone).
printf '%s\n' $'SRV-FILE01\tmonitored' $'SRV-WEB02\tmonitored' SRV-OTHER > Computerlist
crlf "Distributed File System;Dfs;;;;;;" "Print Spooler;Spooler;;;;;;" > SRV-FILE01
crlf "World Wide Web Publishing Service;W3SVC;;;;;;" > SRV-WEB02

export QT_QPA_PLATFORM=offscreen

fail() {
    echo "FAIL: $*"
    for f in "$out"/*.out; do echo "--- $(basename "$f")"; cat "$f"; done
    exit 1
}

# Every entry of the data folder with the digest of its content (the job log's aside when $1 is given).
snapshot() {
    (cd "$dir" && find . -mindepth 1 -printf '%P %y\n' | sort &&
        find . -type f ! -name "${1:-/}" -print0 | sort -z | xargs -0 sha256sum)
}

# The first cycle writes the job log at the end of start-up, the last server's line last.
first_cycle_done() { grep -qP '\tSRV-WEB02\t.*\r$' Jobs.log 2>/dev/null; }

started=$(tenths_now)
./wardline >"$out/first.out" 2>&1 &
first=$!
pids+=("$first")
await first_cycle_done || fail "the first copy did not finish its start-up"
# A copy that runs has logged its cycle in about the time the first one took, here and now: a second copy
# gets twice that (four seconds at least) to show that it does not run.
startup=$(($(tenths_now) - started))
runs_by=$((startup * 2 > 40 ? startup * 2 : 40))

case "$case_name" in
second-copy)
    # The first copy keeps a file of its own (its lock); a rewrite left by an earlier run stays for it.
    printf 'half' > ".~Computers.0a1b2c3d.tmp"
    before=$(snapshot)
    # The last copy comes from another session (cron, ssh): another runtime folder.
    mkdir -m 700 "$out/elsewhere"
    for signal in TERM HUP INT TERM-elsewhere; do
        if [ "$signal" = TERM-elsewhere ]; then
            signal=TERM
            XDG_RUNTIME_DIR="$out/elsewhere" ./wardline >"$out/second-elsewhere.out" 2>&1 &
        else
            ./wardline >"$out/second-$signal.out" 2>&1 &
        fi
        second=$!
        pids+=("$second")
        # A copy that ran instead of showing its box would have finished its start-up by now and would save
        # on the signal.
        sleep_tenths "$runs_by"
        kill -0 "$second" 2>/dev/null || fail "the second copy ended before its box"
        kill -"$signal" "$second"
        await not_running "$second" || fail "the second copy did not end on SIG$signal"
        [ "$(snapshot)" = "$before" ] || fail "SIG$signal to the second copy changed the data folder:
$(diff <(echo "$before") <(snapshot))"
    done
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    rm ".~Computers.0a1b2c3d.tmp"
    kill -HUP "$first"
    await not_running "$first" || fail "the first copy did not end on SIGHUP"
    [ "$(wc -l < Settings)" -eq 20 ] || fail "SIGHUP did not save Settings"
    [ "$(printf 'SRV-FILE01\tmonitored\r\nSRV-WEB02\tmonitored\r\nSRV-OTHER\r\n')" = "$(cat Computerlist)" ] ||
        fail "Computerlist after SIGHUP: $(cat -A Computerlist)"
    ;;
read-only | full)
    if [ "$case_name" = read-only ]; then
        mount -o remount,ro "$dir" || fail "cannot remount the data folder read-only"
        expected="Error  70  occured:   Permission denied"
    else
        dd if=/dev/zero of=.filler bs=1M >/dev/null 2>&1 || true
        dd if=/dev/zero of=.filler2 bs=4k >/dev/null 2>&1 || true
        expected="Error  61  occured:   Disk full"
    fi
    # A full folder may still take the job log's line in the room its last block has left.
    before=$(snapshot Jobs.log)
    start=$(date +%s%N)
    kill -TERM "$first"
    await not_running "$first" || fail "the program did not end on SIGTERM"
    took=$((($(date +%s%N) - start) / 1000000))
    wait "$first" || fail "exit status $?"
    [ "$(snapshot Jobs.log)" = "$before" ] || fail "the data folder changed:
$(diff <(echo "$before") <(snapshot Jobs.log))"
    for file in Settings Computerlist; do
        grep -qF "$file could not be written: $expected" "$out/first.out" Jobs.log ||
            fail "the failed save of $file is neither in the job log nor on standard error"
    done
    echo "ended $took ms after SIGTERM"
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac
echo "close requests ($case_name): ok"
