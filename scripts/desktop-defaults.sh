#!/usr/bin/env bash
# Makes the viewers that scripts/deps.sh installs the system's default programs for the help file (compiled
# help) and the job log (plain text; a job log without lines is an empty file, "inode/x-empty"), so that
# "Help..." and "Show Logfile" open them through xdg-open. Only types without a system default in
# /etc/xdg/mimeapps.list get one; a user's own choice (~/.config/mimeapps.list) still comes first.
#   WARDLINE_MIMEAPPS_LIST  the list to complete instead (for tests)
set -euo pipefail

list=${WARDLINE_MIMEAPPS_LIST:-/etc/xdg/mimeapps.list}
section="[Default Applications]"
defaults=(
    application/vnd.ms-htmlhelp=xchm.desktop
    application/x-chm=xchm.desktop
    text/plain=l3afpad.desktop
    inode/x-empty=l3afpad.desktop
)

# The types of $list's default section that have an entry.
defined() {
    [ -f "$list" ] || return 0
    awk -v section="$section" '
        $0 == section { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && index($0, "=") > 1 { print substr($0, 1, index($0, "=") - 1) }' "$list"
}

known=$(defined)
missing=()
for entry in "${defaults[@]}"; do
    grep -qxF -- "${entry%%=*}" <<<"$known" || missing+=("$entry")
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
