#!/usr/bin/env bash
# Runs wardline.exe under Wine in a folder of its own; while it runs, Windows itself (Wine's cmd) is asked to
# delete its lock file and to replace it by a rename. Both must fail, and a second copy must be refused: it
# shows its box and neither runs its cycle nor writes anything.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT

cp "$bin"/wardline.exe "$bin"/*.dll "$dir/"
cp -r "$bin/platforms" "$bin/styles" "$dir/"
cd "$dir"
. "$(dirname "$0")/lib.sh"
crlf SRV-FILE01 > Computers
crlf "Print Spooler;Spooler;;;;;;" > SRV-FILE01

fail() { echo "FAIL: $*"; for f in *.out; do echo "--- $f"; cat "$f"; done; exit 1; }
snapshot() {
    find . -mindepth 1 ! -name '*.out' -printf '%P %y\n' | sort
    find . -type f ! -name '*.out' -print0 | sort -z | xargs -0 sha256sum
}

# Wine hands WINEQT_ variables to the program without their WINE prefix.
export WINEQT_QPA_PLATFORM=offscreen
started=$(tenths_now)
wine ./wardline.exe --simulated-network </dev/null >first.out 2>&1 &
first=$!
pids+=("$first")
first_cycle_done() { grep -qP '\tSRV-FILE01\t.*\r$' Jobs.log 2>/dev/null; }
await first_cycle_done || fail "the first copy did not finish its start-up"
# A copy that runs has logged its cycle in about the time the first one took, here and now: a second copy
# gets twice that (twelve seconds at least) to show that it does not run.
startup=$(($(tenths_now) - started))
runs_by=$((startup * 2 > 120 ? startup * 2 : 120))
[ -f .wardline.lock ] || fail "no lock file"
sleep 1

printf 'restored\r\n' > other
wine cmd /c "del /f .wardline.lock" </dev/null >del.out 2>&1 || true
[ -f .wardline.lock ] || fail "the lock file could be deleted"
wine cmd /c "move /y other .wardline.lock" </dev/null >move.out 2>&1 || true
[ -f other ] || fail "the lock file could be replaced by a rename"
rm other

before=$(snapshot)
wine ./wardline.exe --simulated-network </dev/null >second.out 2>&1 &
second=$!
pids+=("$second")
# A copy that ran would have finished its start-up and logged its cycle by now.
sleep_tenths "$runs_by"
kill -0 "$second" 2>/dev/null || fail "the second copy ended before its box"
[ "$(snapshot)" = "$before" ] || fail "the second copy ran on the folder:
$(diff <(echo "$before") <(snapshot))"
echo "lock file under Wine: ok"
