#!/usr/bin/env bash
# Runs the real program under Xvfb with the openbox window manager and opens its job log ("Show Logfile",
# first as the empty log of a first start, then with a line) and its help file ("Help...") from the menus:
# each must bring up the window of its viewer, one that the set-up installs. The program runs from a folder
# whose name holds a blank and accents, in a UTF-8 locale of the C library (the viewers take the file's name in
# the locale's encoding).
set -Eeuo pipefail
binary=$1
help=$2
. "$(dirname "$0")/window_manager.sh"
need_tools Xvfb openbox xdotool xprop xwininfo xmessage xdg-open xdg-mime
[ -f "$help" ] || { echo "no help file at $help"; exit 1; }

dir=$(mktemp -d)
xvfb=0 wm=0 prog=0
viewers=()
cleanup() {
    for p in "${viewers[@]}" "$prog" "$wm" "$xvfb"; do
        [ "$p" -gt 0 ] && { kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; } || true
    done
    rm -rf "$dir" || true
}
trap cleanup EXIT
trap 'fail "line $LINENO failed: $BASH_COMMAND"' ERR
program_dir="$dir/Überwachung Büro"
mkdir "$program_dir"
cp "$binary" "$program_dir/wardline"
cp "$help" "$program_dir/wdlhelp.chm"
cd "$dir"

fail() {
    echo "FAIL: $*"
    echo "--- windows"
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
        echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)] $(xprop -id "$w" WM_CLASS 2>/dev/null)"
    done
    for type in text/plain inode/x-empty application/vnd.ms-htmlhelp; do
        echo "default for $type: $(xdg-mime query default "$type" 2>/dev/null)"
    done
    echo "--- files"; ls -la "$program_dir"
    echo "--- output"; cat program.out 2>/dev/null || true
    exit 1
}
. "$(dirname "$0")/lib.sh"

# The viewers as the run's own choice, in place of whoever runs the test: the set-up makes them the system's
# defaults only where the machine has none, so a machine's own text editor stays its default. On a desktop
# that xdg-open does not know (as under openbox alone).
mkdir -p config data
export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
printf '%s\n' "[Default Applications]" application/vnd.ms-htmlhelp=xchm.desktop application/x-chm=xchm.desktop \
    text/plain=l3afpad.desktop inode/x-empty=l3afpad.desktop >config/mimeapps.list
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION BROWSER

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>xvfb.out &
xvfb=$!
await test -s display || fail "Xvfb did not start"
export DISPLAY=":$(cat display)"
start_window_manager "$dir/openbox.out" && wm=$WINDOW_MANAGER_PID || { wm=$WINDOW_MANAGER_PID; fail "openbox manages no window"; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
main_window() { visible 'Wardline  Version'; }
shows() { [ -n "$(visible "$1")" ]; }

press() {
    local w=$1
    shift
    [ -n "$w" ] || fail "no window to send $* to"
    for _ in $(seq "$WAIT_TENTHS"); do
        xdotool windowactivate "$w" >/dev/null 2>&1 || true
        sleep 0.1
        if [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ]; then
            local key
            for key in "$@"; do
                xdotool key --clearmodifiers "$key"
                sleep 0.2
            done
            return
        fi
    done
    fail "window $w did not get the focus for $*"
}

# Chooses a menu entry by the keys $2... until a window named $1 shows (a key sent while the manager hands
# the focus over can be lost; a viewer that starts slowly is waited for, so that none is started twice);
# leaves it in $viewer and keeps its process to end it.
viewer=""
open_viewer() {
    local title=$1 attempt pid
    shift
    for attempt in 1 2 3; do
        press "$(main_window)" "$@"
        await shows "$title" && break
    done
    # A viewer may map its window anew while it loads the file: look again for a while.
    viewer=""
    for _ in $(seq "$WAIT_TENTHS"); do
        viewer=$(visible "$title")
        [ -n "$viewer" ] && break
        sleep 0.1
    done
    [ -n "$viewer" ] || fail "no window named $title after the keys $*"
    pid=$(xdotool getwindowpid "$viewer" 2>/dev/null || echo 0)
    [ "$pid" != "$prog" ] || fail "the window named $title is the program's own"
    viewers+=("$pid")
}
closed() { [ -z "$(visible "$1")" ]; }
close_viewer() {
    local pid=${viewers[-1]}
    [ "$pid" -gt 0 ] && kill "$pid" 2>/dev/null || true
    await closed "$1" || fail "the viewer of $1 did not end"
}

QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 "$program_dir/wardline" >program.out 2>&1 &
prog=$!
await shows 'Wardline  Version' || fail "the main window did not show"
log_file="$program_dir/Jobs.log"
[ -f "$log_file" ] && [ ! -s "$log_file" ] || fail "a first start leaves no empty Jobs.log"

# "   &Log   " > "Show Logfile", its first entry (Alt+L opens the menu, though the button "&Local " shares it).
open_viewer 'Jobs\.log' alt+l Return
echo "the empty job log opens in: $(xprop -id "$viewer" WM_CLASS)"
close_viewer 'Jobs\.log'
printf '18.12.2026 09:30:00\tSRV-FILE01\tDfs\tStopped\r\n' >>"$log_file"
open_viewer 'Jobs\.log' alt+l Return
echo "the job log opens in: $(xprop -id "$viewer" WM_CLASS)"

# "    I&nfo    " > "Help...", below "About"; the viewer names the help file's title.
open_viewer 'Wardline Help' alt+n Down Return
echo "the help file opens in: $(xprop -id "$viewer" WM_CLASS)"
[ -z "$(visible '^Wardline$')" ] || fail "the program showed a message box"
echo "viewers: ok"
