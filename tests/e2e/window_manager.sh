# Sourced by the runs that need a window manager on their X display ($DISPLAY).
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# start_window_manager starts openbox and returns once it manages windows; WINDOW_MANAGER_PID holds its
# process. Openbox announces itself before it handles map requests, and a window mapped in that moment is
# never managed (nor shown): each probe window that stays unmanaged for 5 s is replaced by a new one, up to
# the wait bound. Returns 1 when openbox manages none by then.
start_window_manager() {
    openbox --sm-disable >"${1:-/dev/null}" 2>&1 &
    WINDOW_MANAGER_PID=$!
    local attempt tick probe id
    for attempt in $(seq $((WAIT_TENTHS / 50))); do
        xmessage -name wardline-wm-probe -title wardline-wm-probe probe >/dev/null 2>&1 &
        probe=$!
        for tick in $(seq 50); do
            sleep 0.1
            id=$(xdotool search --name '^wardline-wm-probe$' 2>/dev/null | head -n 1 || true)
            if [ -n "$id" ] && xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
                kill "$probe" 2>/dev/null || true
                wait "$probe" 2>/dev/null || true
                return 0
            fi
        done
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
    done
    return 1
}

# need_tools fails the run when one of the named commands is missing: scripts/deps.sh (for the Windows runs
# scripts/deps-windows.sh) installs them all, so a missing one is a fault of the machine's set-up, not a reason
# to skip.
need_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null ||
            { echo "missing $tool (scripts/deps.sh or scripts/deps-windows.sh installs it)"; exit 1; }
    done
}

# enter_program_folder makes a folder of its own ($dir) holding the program $1 as "wardline" and enters it;
# at exit the processes in pids are killed and the folder is removed.
enter_program_folder() {
    dir=$(mktemp -d)
    pids=()
    trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$dir"' EXIT
    cp "$1" "$dir/wardline"
    cd "$dir"
}

# For runs that keep the program's process in $pid and define fail: shown prints the program's visible window
# named $1 (or nothing), window waits up to $2 tenths of a second (the wait bound) for it, gone waits up to
# $2 tenths (the wait bound) for it to go, and answer_box presses Return in the message box "Wardline" until
# it goes ($1 says which box, for the failure's text).
shown() {
    local id
    for id in $(xdotool search --pid "$pid" --onlyvisible --name . 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
    done
    return 0
}
window() {
    local id=""
    for _ in $(seq "${2:-$WAIT_TENTHS}"); do
        id=$(shown "$1")
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
gone() {
    for _ in $(seq "${2:-$WAIT_TENTHS}"); do
        [ -z "$(shown "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}
answer_box() {
    local box
    box=$(window Wardline)
    [ -n "$box" ] || fail "no message box came ($1)"
    # A key that came before the box had the focus is lost: pressed again while the box shows (and only
    # then, so that no key reaches the window under it), then waited for.
    for _ in 1 2 3 4 5; do
        sleep 0.3
        [ -n "$(shown Wardline)" ] || return 0
        xdotool windowactivate --sync "$box" 2>/dev/null || true
        xdotool key Return
        gone Wardline 10 && return 0
    done
    gone Wardline || fail "the message box stayed ($1)"
}

# start_display starts Xvfb on a display of its own (1280x1024; with $1, its frame buffer kept in that folder as
# the file Xvfb_screen0, the screen's own picture) and openbox on it, exports DISPLAY and adds both processes
# to pids; the run fails when either does not come.
start_display() {
    local fb=() file
    [ -n "${1:-}" ] && fb=(-fbdir "$1")
    file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "${fb[@]}" 3>"$file" >/dev/null 2>&1 &
    pids+=($!)
    await test -s "$file" || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=:$(cat "$file")
    rm -f "$file"
    start_window_manager && pids+=("$WINDOW_MANAGER_PID") ||
        { pids+=("$WINDOW_MANAGER_PID"); echo "FAIL: openbox manages no window"; exit 1; }
}
