#!/usr/bin/env bash
# Makes the viewers that scripts/deps.sh installs the default programs for the help file (compiled help) and
# the job log (plain text; a job log without lines is an empty file, "inode/x-empty"), so that "Help..." and
# "Show Logfile" open them through xdg-open. A type gets one only where `xdg-mime query default` answers
# nothing: whatever gives a type its default (the user's list, a desktop's or a distribution's list, an
# installed program's claim) keeps it, and so does every entry of the list this script completes. Each
# default set is told.
#   WARDLINE_MIMEAPPS_LIST  the list to complete instead of /etc/xdg/mimeapps.list (for tests)
set -euo pipefail

list=${WARDLINE_MIMEAPPS_LIST:-/etc/xdg/mimeapps.list}
section="[Default Applications]"
defaults=(
    application/vnd.ms-htmlhelp=xchm.desktop
    application/x-chm=xchm.desktop
    text/plain=l3afpad.desktop
    inode/x-empty=l3afpad.desktop
)

# Without xdg-mime the system's defaults cannot be known, and none is set blind.
if ! command -v xdg-mime >/dev/null; then
    echo "desktop-defaults: xdg-mime (xdg-utils) is missing; no default program set" >&2
    exit 1
fi

# The types of $list's default section that have an entry.
defined() {
    [ -f "$list" ] || return 0
    awk -v section="$section" '
        $0 == section { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && index($0, "=") > 1 { print substr($0, 1, index($0, "=") - 1) }' "$list"
}

# Whether xdg-mime names no default for type $1; a query that fails otherwise leaves the type alone.
no_default() {
    local answer status=0
    answer=$(xdg-mime query default "$1" 2>/dev/null) || status=$?
    # 4: a desktop's own query found no program.
    if [ "$status" -ne 0 ] && [ "$status" -ne 4 ]; then
        echo "desktop-defaults: xdg-mime query default $1 failed ($status); no default set for it" >&2
        return 1
    fi
    [ -z "$answer" ]
}

known=$(defined)
missing=()
for entry in "${defaults[@]}"; do
    type=${entry%%=*}
    grep -qxF -- "$type" <<<"$known" && continue
    no_default "$type" && missing+=("$entry")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo only where the list cannot be written otherwise.
sudo=""
if [ -e "$list" ]; then
    [ -w "$list" ] || sudo="sudo"
else
    parent=$(dirname "$list")
    while [ ! -d "$parent" ]; do parent=$(dirname "$parent"); done
    [ -w "$parent" ] || sudo="sudo"
fi
entries=$(printf '%s\n' "${missing[@]}")
if [ -f "$list" ] && grep -qxF -- "$section" "$list"; then
    # After the section's heading, ahead of its other entries.
    content=$(awk -v section="$section" -v entries="$entries" '
        { print }
        $0 == section && !done { print entries; done = 1 }' "$list")
elif [ -f "$list" ]; then
    content=$(cat "$list"; printf '\n%s\n%s' "$section" "$entries")
else
    content=$(printf '%s\n%s' "$section" "$entries")
fi
$sudo mkdir -p "$(dirname "$list")"
printf '%s\n' "$content" | $sudo tee "$list" >/dev/null
echo "Default programs set in $list: ${missing[*]}"
