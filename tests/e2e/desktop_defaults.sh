#!/usr/bin/env bash
# The set-up's desktop defaults, asked of xdg-mime on a system of folders of its own (no list of the machine
# or of whoever runs the test counts): a type that any list or an installed program gives a default keeps it,
# and only a type without one gets the viewer's, which xdg-mime then names; the script tells what it set. The
# list it completes is made where missing, keeps its other sections and its own entries, and a second run
# changes nothing. Where xdg-mime is missing or fails, nothing is written.
set -euo pipefail
script=$1
command -v xdg-mime >/dev/null || { echo "missing xdg-mime (scripts/deps.sh installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# xdg-mime looks only here; the list the script completes is the system's list among these folders.
export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_DATA_HOME=$dir/home/.local/share
export XDG_CONFIG_DIRS=$dir/xdg XDG_DATA_DIRS=$dir/desktop:$dir/usr XDG_RUNTIME_DIR=$dir/run
export WARDLINE_MIMEAPPS_LIST=$XDG_CONFIG_DIRS/mimeapps.list
unset DISPLAY WAYLAND_DISPLAY DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID KDE_FULL_SESSION \
    KDE_SESSION_VERSION LXQT_SESSION_CONFIG XDG_MENU_PREFIX
export XDG_CURRENT_DESKTOP=X-Generic
viewers=(application/vnd.ms-htmlhelp=xchm.desktop application/x-chm=xchm.desktop text/plain=l3afpad.desktop
         inode/x-empty=l3afpad.desktop)
out=$dir/out

fail() {
    echo "FAIL: $*"
    echo "--- list"; cat "$WARDLINE_MIMEAPPS_LIST" 2>/dev/null || true
    echo "--- output"; cat "$out" 2>/dev/null || true
    exit 1
}
default_of() {
    awk -v type="$1" '$0 == "[Default Applications]" { inside = 1; next } /^\[/ { inside = 0 }
                      inside && index($0, type "=") == 1 { print substr($0, length(type) + 2) }' "$WARDLINE_MIMEAPPS_LIST"
}
# A program's desktop file $2 in data folder $1 that runs an installed command; $3 its MimeType line, if any.
program() {
    mkdir -p "$1/applications"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=true %%f\n%s' "${2%.desktop}" "${3:-}" \
        >"$1/applications/$2"
}
# A system with nothing but the viewers installed (claiming no type) and the list's folder.
fresh() {
    rm -rf "${dir:?}"/{home,xdg,desktop,usr,run}
    mkdir -p "$dir/home" "$dir/run" "$XDG_CONFIG_DIRS"
    program "$dir/usr" xchm.desktop
    program "$dir/usr" l3afpad.desktop
}
run() { "$script" >"$out" 2>&1 || fail "the script failed"; }
# Each type of $1... names its viewer for xdg-mime, and the output told it was set.
viewers_set() {
    local entry
    for entry in "$@"; do
        [ "$(xdg-mime query default "${entry%%=*}")" = "${entry#*=}" ] || fail "xdg-mime names no ${entry#*=} for ${entry%%=*}"
        grep -qF -- "$entry" "$out" || fail "the output does not tell $entry"
    done
}

# A default the system already gives text/plain stays its default; the other types get the viewers'.
while read -r desktop file lines; do
    fresh
    export XDG_CURRENT_DESKTOP=$desktop
    program "$dir/desktop" deskeditor.desktop
    mkdir -p "$(dirname "$dir/$file")"
    printf '%b\n' "$lines" >>"$dir/$file"
    [ "$(xdg-mime query default text/plain)" = deskeditor.desktop ] || fail "fixture: no desktop default in $file"
    run
    [ "$(xdg-mime query default text/plain)" = deskeditor.desktop ] || fail "$file's text/plain default was replaced"
    [ -z "$(default_of text/plain)" ] || fail "text/plain set beside $file's default"
    ! grep -q text/plain "$out" || fail "the output tells text/plain set beside $file's"
    viewers_set "${viewers[0]}" "${viewers[1]}" "${viewers[3]}"
done <<'EOF'
X-Generic desktop/applications/mimeapps.list [Default Applications]\ntext/plain=deskeditor.desktop
GNOME desktop/applications/gnome-mimeapps.list [Default Applications]\ntext/plain=deskeditor.desktop
GNOME xdg/gnome-mimeapps.list [Default Applications]\ntext/plain=deskeditor.desktop
X-Generic desktop/applications/deskeditor.desktop MimeType=text/plain;
X-Generic home/.config/mimeapps.list [Default Applications]\ntext/plain=deskeditor.desktop
EOF
export XDG_CURRENT_DESKTOP=X-Generic

# No default anywhere: a missing list is made with every viewer.
fresh
run
viewers_set "${viewers[@]}"

# The list's own entries stay, even one xdg-mime passes over (its program is not installed); other sections too.
printf '[Added Associations]\nimage/png=viewer.desktop\n\n[Default Applications]\ntext/plain=gedit.desktop\n' \
    >"$WARDLINE_MIMEAPPS_LIST"
run
[ "$(default_of text/plain)" = gedit.desktop ] || fail "the list's own text viewer was replaced"
[ "$(grep -c '^text/plain=' "$WARDLINE_MIMEAPPS_LIST")" -eq 1 ] || fail "text/plain twice"
grep -qx 'image/png=viewer.desktop' "$WARDLINE_MIMEAPPS_LIST" || fail "another section lost its entry"
viewers_set "${viewers[0]}" "${viewers[1]}" "${viewers[3]}"
before=$(cat "$WARDLINE_MIMEAPPS_LIST")
run
[ "$(cat "$WARDLINE_MIMEAPPS_LIST")" = "$before" ] || fail "a second run changed the list"
[ ! -s "$out" ] || fail "a second run told of a change"

printf '[Added Associations]\nimage/png=viewer.desktop\n' >"$WARDLINE_MIMEAPPS_LIST"
run
[ "$(default_of text/plain)" = l3afpad.desktop ] || fail "no default section added to a list without one"
grep -qx 'image/png=viewer.desktop' "$WARDLINE_MIMEAPPS_LIST" || fail "the other section lost its entry"

# Where xdg-mime is missing, or cannot answer (its own failure, as for a desktop it cannot ask), nothing is set.
mkdir "$dir/bin"
IFS=: read -ra path <<<"$PATH"
for p in "${path[@]}"; do
    if [ -d "$p" ]; then ln -s "$p"/* "$dir/bin/" 2>/dev/null || true; fi
done
for xdg_mime in missing failing; do
    fresh
    rm -f "$dir/bin/xdg-mime"
    if [ $xdg_mime = failing ]; then
        printf '#!/bin/sh\necho "no method available" >&2\nexit 3\n' >"$dir/bin/xdg-mime"
        chmod +x "$dir/bin/xdg-mime"
    fi
    status=0
    PATH=$dir/bin "$script" >"$out" 2>&1 || status=$?
    [ $xdg_mime = failing ] || [ $status -ne 0 ] || fail "the script ran without xdg-mime"
    [ ! -e "$WARDLINE_MIMEAPPS_LIST" ] || fail "a list was written with xdg-mime $xdg_mime"
    grep -q xdg-mime "$out" || fail "the script did not tell that xdg-mime is $xdg_mime"
done
echo "desktop defaults: ok"
