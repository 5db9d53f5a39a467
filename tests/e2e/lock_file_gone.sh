#!/usr/bin/env bash
# A copy of the real program runs; its lock file is then deleted, or replaced by a rename as a sync or restore
# tool does. A second copy started on the folder must still be refused: it shows its box and neither runs its
# cycle nor writes anything; a copy started after the first has ended runs.
set -euo pipefail
binary=$1
dir=$(mktemp -d)
out=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    rm -rf "$dir" "$out"
}
trap cleanup EXIT
cp "$binary" "$dir/wardline"
cd "$dir"

. "$(dirname "$0")/lib.sh"
crlf SRV-FILE01 SRV-WEB02 > Computers
crlf "Distributed File System;Dfs;;;;;;" > SRV-FILE01
crlf "World Wide Web Publishing Service;W3SVC;;;;;;" > SRV-WEB02
export QT_QPA_PLATFORM=offscreen

fail() {
    echo "FAIL: $*"
    for f in "$out"/*.out; do echo "--- $(basename "$f")"; cat "$f"; done
    exit 1
}
# Every entry of the folder but the lock file, with the digest of its content.
snapshot() {
    (cd "$dir" && find . -mindepth 1 ! -name .wardline.lock -printf '%P %y\n' | sort &&
        find . -type f ! -name .wardline.lock -print0 | sort -z | xargs -0 sha256sum)
}
# The last server's line ends the first cycle.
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

for how in deleted renamed; do
    if [ "$how" = deleted ]; then
        rm .wardline.lock
    else
        printf 'restored\n' > .wardline.lock.sync
        mv -f .wardline.lock.sync .wardline.lock
    fi
    before=$(snapshot)
    ./wardline >"$out/second-$how.out" 2>&1 &
    second=$!
    pids+=("$second")
    # A copy that ran would have finished its start-up and logged its cycle by now.
    sleep_tenths "$runs_by"
    kill -0 "$second" 2>/dev/null || fail "lock file $how: the second copy ended before its box"
    [ "$(snapshot)" = "$before" ] || fail "lock file $how: the second copy ran on the folder:
$(diff <(echo "$before") <(snapshot))"
    kill -TERM "$second"
    await not_running "$second" || fail "lock file $how: the second copy did not end on SIGTERM"
    [ "$(snapshot)" = "$before" ] || fail "lock file $how: the second copy wrote on its way out"
    if [ "$how" = deleted ]; then
        [ ! -e .wardline.lock ] || fail "the second copy made a lock file"
    fi
done

kill -0 "$first" 2>/dev/null || fail "the first copy ended"
kill -TERM "$first"
await not_running "$first" || fail "the first copy did not end on SIGTERM"
grep -qP '^SRV-FILE01\tmonitored\r$' Computerlist || fail "the first copy did not save: $(cat -A Computerlist)"

# The lock went with the first copy: the next one runs.
rm Jobs.log
./wardline >"$out/next.out" 2>&1 &
next=$!
pids+=("$next")
await first_cycle_done || fail "a copy started after the first had ended did not run"
kill -TERM "$next"
await not_running "$next" || fail "the next copy did not end on SIGTERM"
echo "lock file gone: ok"
