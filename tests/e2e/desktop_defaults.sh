#!/usr/bin/env bash
# The set-up's desktop defaults: a missing list is made, a list of other sections gets its own, and a type
# that already has a default keeps it; a second run changes nothing.
set -euo pipefail
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export WARDLINE_MIMEAPPS_LIST="$dir/xdg/mimeapps.list"
fail() { echo "FAIL: $*"; echo "--- list"; cat "$WARDLINE_MIMEAPPS_LIST" 2>/dev/null || true; exit 1; }
default_of() {
    awk -v type="$1" '$0 == "[Default Applications]" { inside = 1; next } /^\[/ { inside = 0 }
                      inside && index($0, type "=") == 1 { print substr($0, length(type) + 2) }' "$WARDLINE_MIMEAPPS_LIST"
}

"$script"
[ "$(default_of application/vnd.ms-htmlhelp)" = xchm.desktop ] || fail "no help viewer in a new list"
[ "$(default_of inode/x-empty)" = l3afpad.desktop ] || fail "no viewer for an empty log in a new list"

printf '[Added Associations]\nimage/png=viewer.desktop\n\n[Default Applications]\ntext/plain=gedit.desktop\n' \
    >"$WARDLINE_MIMEAPPS_LIST"
"$script"
[ "$(default_of text/plain)" = gedit.desktop ] || fail "the system's own text viewer was replaced"
[ "$(default_of application/x-chm)" = xchm.desktop ] || fail "no help viewer beside the system's defaults"
grep -qx 'image/png=viewer.desktop' "$WARDLINE_MIMEAPPS_LIST" || fail "another section lost its entry"
[ "$(grep -c '^text/plain=' "$WARDLINE_MIMEAPPS_LIST")" -eq 1 ] || fail "text/plain twice"
before=$(cat "$WARDLINE_MIMEAPPS_LIST")
"$script"
[ "$(cat "$WARDLINE_MIMEAPPS_LIST")" = "$before" ] || fail "a second run changed the list"

printf '[Added Associations]\nimage/png=viewer.desktop\n' >"$WARDLINE_MIMEAPPS_LIST"
"$script"
[ "$(default_of text/plain)" = l3afpad.desktop ] || fail "no default section added to a list without one"
grep -qx 'image/png=viewer.desktop' "$WARDLINE_MIMEAPPS_LIST" || fail "the other section lost its entry"
echo "desktop defaults: ok"
