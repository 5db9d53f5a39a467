#!/usr/bin/env bash
# Fails when a lower layer includes a header of a higher one. The layers, lowest first:
#   src/platform/   may include src/platform/ only
#   src/common/     may include src/common/ and src/platform/
# Above them stand the subsystem folders (console, monitoring, alerts, report), app/ and tests/.
# An include is resolved as the compiler finds it: beside the including file, then under the include roots
# (src/, the project folder, tests/). Headers found in none of them (the system's, Qt's) are not judged.
# Usage: check-layers.sh [project folder], by default the one this script belongs to.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

# The path with "." and ".." segments resolved, relative to the project folder.
normalise() {
    local IFS=/ part
    local -a out=()
    for part in $1; do
        case "$part" in
        "" | .) ;;
        ..) [ ${#out[@]} -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
        *) out+=("$part") ;;
        esac
    done
    echo "${out[*]}"
}

# The layer a project file belongs to.
layer_of() {
    case "$1" in
    src/platform/*) echo platform ;;
    src/common/*) echo common ;;
    src/console/* | src/monitoring/* | src/alerts/* | src/report/*) local rest=${1#src/}; echo "${rest%%/*}" ;;
    app/*) echo app ;;
    tests/*) echo tests ;;
    *) echo other ;;
    esac
}

allowed() { # layer of the includer, layer of the included
    case "$1:$2" in
    platform:platform | common:common | common:platform) return 0 ;;
    *) return 1 ;;
    esac
}

failures=0
while IFS= read -r -d '' file; do
    from=$(layer_of "$file")
    dir=${file%/*}
    line=0
    while IFS= read -r text; do
        line=$((line + 1))
        [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
        name=${BASH_REMATCH[1]}
        found=""
        for candidate in "$dir/$name" "src/$name" "$name" "tests/$name"; do
            if [ -f "$candidate" ]; then
                found=$(normalise "$candidate")
                break
            fi
        done
        [ -n "$found" ] || continue
        to=$(layer_of "$found")
        if ! allowed "$from" "$to"; then
            echo "$file:$line: $from includes $found ($to)" >&2
            failures=$((failures + 1))
        fi
    done <"$file"
done < <(find src/common src/platform -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) of a higher layer in src/common/ or src/platform/" >&2
    exit 1
fi
