#!/usr/bin/env bash
# Runs a command under the Russian locale ru_RU.UTF-8, which gives Wine the code page 1251. The locale is
# made once from the system's locale sources (the package "locales") into the folder $1, so that the
# machine's own locales stay as they are.
set -euo pipefail
folder=$1
shift
if [ ! -d "$folder/ru_RU.UTF-8" ]; then
    mkdir -p "$folder"
    localedef -i ru_RU -f UTF-8 "$folder/ru_RU.UTF-8" ||
        { echo "FAIL: localedef cannot make ru_RU.UTF-8 (scripts/deps-windows.sh installs its sources)"; exit 1; }
fi
exec env LOCPATH="$folder" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "$@"
