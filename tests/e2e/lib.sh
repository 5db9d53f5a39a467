# Helpers of the end-to-end scripts, sourced by them.

# Prints each argument as a line that ends in CR LF, as the program's files hold their lines.
crlf() { printf '%s\r\n' "$@"; }

# The bound of a wait for a condition, in tenths of a second. A wait ends as soon as its condition holds; the
# bound, far past what a busy machine takes, only ends a wait for something that never comes.
WAIT_TENTHS=600

# Waits up to $AWAIT_TENTHS tenths of a second (the wait bound) for a command to succeed.
await() {
    for _ in $(seq "${AWAIT_TENTHS:-$WAIT_TENTHS}"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# True when no process $1 runs (any more).
not_running() { ! kill -0 "$1" 2>/dev/null; }

# Tenths of a second on a clock that does not go back, for measuring how long something took here and now.
tenths_now() { echo $(($(cut -d' ' -f1 /proc/uptime | tr -d .) / 10)); }

# Sleeps $1 tenths of a second.
sleep_tenths() { sleep "$(($1 / 10)).$(($1 % 10))"; }
