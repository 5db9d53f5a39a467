#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests need: the mingw-w64 cross compilers, Wine,
# and the host tools Qt for Windows is built with. Adds a source entry for every Debian entry of the
# machine's package sources, so that the Qt source package can be fetched. Quiet when all is there.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
    wine wine64
    qt6-base-dev qt6-base-dev-tools libgtest-dev
    cmake ninja-build dpkg-dev xz-utils
    xvfb xauth openbox xdotool x11-utils x11-apps python3 iproute2 util-linux locales
    fp-utils-3.2.2
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# deb-src twins of the Debian entries, written once.
src_list=/etc/apt/sources.list.d/wardline-debian-src.sources
updated=0
if [ ! -f "$src_list" ]; then
    entries=$(
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
            # deb822 stanzas whose URIs are Debian's and whose Types hold "deb"
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /URIs:[^\n]*debian/ && /Types:[^\n]*deb([ \n]|$)/ {
                     gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
        done
        if [ -f /etc/apt/sources.list ]; then
            awk '$1 == "deb" && /debian/ {
                     $1 = ""; sub(/^ /, "")
                     opts = ""
                     if ($1 ~ /^\[/) { opts = $1; $1 = ""; sub(/^ /, "") }
                     uri = $1; suite = $2; comps = ""
                     for (i = 3; i <= NF; i++) comps = comps (i > 3 ? " " : "") $i
                     print "Types: deb-src\nURIs: " uri "\nSuites: " suite "\nComponents: " comps "\n"
                 }' /etc/apt/sources.list
        fi
    )
    if [ -z "$entries" ]; then
        echo "No Debian package source found to mirror as a source entry" >&2
        exit 1
    fi
    printf '%s\n' "$entries" | $sudo tee "$src_list" >/dev/null
    $sudo apt-get update -qq
    updated=1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
[ "$updated" -eq 1 ] || $sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
