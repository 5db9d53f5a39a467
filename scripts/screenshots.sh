#!/usr/bin/env bash
# Remakes every picture of the README and docs/ from the current sources: builds the picture programs of
# tests/ in build/ (configured as scripts/build.sh does) and runs them on a display of their own (Xvfb with
# openbox, and trayer as the tray host for the tray menu). Each program shows its windows on the demo network
# and saves them into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
scripts/deps.sh
. tests/e2e/window_manager.sh

programs=(
    console_main_window_shot console_servers_screenshots
    monitoring_form2_screenshot monitoring_setup_screenshots
    alerts_form4_screenshot alerts_mail_screenshots
    report_screenshots
)
jobs=$(scripts/jobs.sh)
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >build-configure.log 2>&1 ||
        { cat build-configure.log; exit 1; }
    rm -f build-configure.log
fi
echo "Building the picture programs in build/ ($jobs jobs)"
cmake --build build --target "${programs[@]}" -j"$jobs" >build/screenshots-build.log 2>&1 ||
    { grep -E "error|Error" -A3 build/screenshots-build.log | head -80; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.out"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
start_window_manager "$work/openbox.out" && pids+=("$WINDOW_MANAGER_PID") ||
    { pids+=("$WINDOW_MANAGER_PID"); echo "openbox manages no window"; exit 1; }
trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 >/dev/null 2>&1 &
pids+=($!)
sleep 1

export QT_QPA_PLATFORM=xcb
run() {
    echo "  $1"
    (cd "$work" && "$repo/build/tests/$2/$1" "${@:3}") >"$work/$1.out" 2>&1 ||
        { echo "$1 failed:"; cat "$work/$1.out"; exit 1; }
}
echo "Taking the pictures"
WARDLINE_SHOT="$repo/docs/main-window.png" run console_main_window_shot console
run console_servers_screenshots console "$repo/docs"
run monitoring_form2_screenshot monitoring
run monitoring_setup_screenshots monitoring
run alerts_form4_screenshot alerts
run alerts_mail_screenshots alerts
run report_screenshots report
git status --short docs/*.png
