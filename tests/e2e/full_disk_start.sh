#!/usr/bin/env bash
# Runs the real program on a data folder that is full before it starts (a tmpfs filled up), with a server file
# written by hand that start-up normalises, and nobody answering. $2 is "server-file" (the simulated network's
# file is there) or "network-file" (start-up would write it too): the failed rewrite is told in a notice that
# does not wait and in the job log (its last block has room), the file stays byte for byte, and the first check
# runs on the records read, and the next ones too ("&Check Services Now..." by its key).
# It needs to mount (root, in a mount namespace of its own) and is skipped where the machine cannot.
set -euo pipefail
binary=$(realpath "$1")
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${WARDLINE_IN_NAMESPACE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting a tmpfs needs root"; exit 77; }
    unshare --mount --propagation private true 2>/dev/null || { echo "SKIP: no mount namespace here"; exit 77; }
    exec env WARDLINE_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
. "$here/window_manager.sh"
need_tools Xvfb openbox xdotool xprop xmessage
. "$here/lib.sh"

dir=$(mktemp -d)
out=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    umount -l "$dir" 2>/dev/null || true
    rm -rf "$dir" "$out"
}
trap cleanup EXIT
mount -t tmpfs -o size=256m tmpfs "$dir" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }
cp "$binary" "$dir/wardline"
cd "$dir"

crlf SRV-FILE01 > Computers
crlf $'SRV-FILE01\tmonitored' > Computerlist
crlf 30 > Interval
crlf old > Jobs.log
# Written by hand: LF line ends and no properties block, which start-up's rewrite would add.
printf '%s\n' "Print Spooler;Spooler;;;;;;" > SRV-FILE01
if [ "$case_name" = server-file ]; then
    cat > SimulatedNetwork.json <<'JSON'
{
  "localComputer": "WARDSTATION",
  "computers": [
    {"name": "WARDSTATION", "address": "10.20.0.5", "services": []},
    {"name": "SRV-FILE01", "address": "10.20.0.11",
     "services": [{"name": "Spooler", "displayName": "Print Spooler", "state": "running"}]}
  ]
}
JSON
fi
before=$(sha256sum SRV-FILE01)
dd if=/dev/zero of=.filler bs=1M >/dev/null 2>&1 || true
dd if=/dev/zero of=.filler2 bs=4k >/dev/null 2>&1 || true
dd if=/dev/zero of=.filler3 bs=512 >/dev/null 2>&1 || true
! printf 'x' > .probe 2>/dev/null || [ ! -s .probe ] || { echo "FAIL: the folder is not full"; exit 1; }

start_display
unset QT_QPA_PLATFORM

fail() {
    echo "FAIL: $*"
    echo "--- files"; ls -la
    echo "--- Jobs.log"; cat -A Jobs.log 2>/dev/null || true
    echo "--- output"; cat "$out/program.out" 2>/dev/null || true
    exit 1
}

./wardline >"$out/program.out" 2>&1 &
pid=$!
pids+=($pid)
main=$(window ' Wardline  Version 3.0     ')
[ -n "$main" ] || fail "the main window did not come"
# Nobody answers: the first check runs while the notice is open.
await grep -qP '\tSRV-FILE01\tSpooler\t' Jobs.log || fail "the first check did not run"
grep -qP '\tSRV-FILE01 could not be written: Error  61  occured:   Disk full\r$' Jobs.log ||
    fail "no job-log line for the failed rewrite"
[ -n "$(shown Wardline)" ] || fail "no notice of the failed rewrite"
[ "$(sha256sum SRV-FILE01)" = "$before" ] || fail "the server file changed"
[ -z "$(ls -A | grep -F '.~')" ] || fail "a rewrite left its temporary file: $(ls -A)"
[ "$case_name" = server-file ] || [ ! -e SimulatedNetwork.json ] || [ ! -s SimulatedNetwork.json ] ||
    fail "a network file was written on a full disk"

# The checks are not held: "&Check Services Now..." runs (its pop-up comes), the notice still open.
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3
xdotool key alt+c
[ -n "$(window 'Wardline Info' 100)" ] || fail "Check Services Now did not run"
echo "full disk at start ($case_name): ok"
