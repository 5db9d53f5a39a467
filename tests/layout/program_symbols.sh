#!/usr/bin/env bash
# The program holds none of the test doubles: no symbol of the scripted platform is defined in its binary or
# in any of the libraries it is linked from.
# Usage: program_symbols.sh <wardline binary> <program library>...
set -euo pipefail
doubles='wl::platform::(FakeClock|FakeTimerService|RecordingShell|RecordingSound|Scripted[A-Za-z]*|TestPlatform)\b'
failed=0
for file in "$@"; do
    # Defined symbols only: a library may name what it needs from elsewhere.
    symbols=$(nm -C --defined-only "$file" 2>/dev/null)
    # Some of the program's own names, as a check that the symbols are read at all.
    grep -q 'wl::' <<<"$symbols" || { echo "FAIL: no program symbols read from $file"; exit 1; }
    if found=$(grep -E "$doubles" <<<"$symbols"); then
        echo "FAIL: $file holds test doubles:"
        head -5 <<<"$found"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
