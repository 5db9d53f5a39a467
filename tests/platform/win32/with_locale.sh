#!/usr/bin/env bash
# Runs a command under the locale $1 (ru_RU.UTF-8, ja_JP.UTF-8 ...), from which Wine takes the system's code
# page (1251, 932 ...). The locale is made once from the system's locale sources (the package "locales")
# into the folder $2, so that the machine's own locales stay as they are.
set -euo pipefail
locale=$1
folder=$2
shift 2
if [ ! -d "$folder/$locale" ]; then
    mkdir -p "$folder"
    localedef -i "${locale%%.*}" -f "${locale#*.}" "$folder/$locale" ||
        { echo "FAIL: localedef cannot make $locale (scripts/deps-windows.sh installs its sources)"; exit 1; }
fi
exec env LOCPATH="$folder" LANG="$locale" LC_ALL="$locale" "$@"
