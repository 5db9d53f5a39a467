# Helpers of the end-to-end scripts, sourced by them.

# Prints each argument as a line that ends in CR LF, as the program's files hold their lines.
crlf() { printf '%s\r\n' "$@"; }

# Waits up to $AWAIT_TENTHS tenths of a second (10 s) for a command to succeed.
await() {
    for _ in $(seq "${AWAIT_TENTHS:-100}"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
