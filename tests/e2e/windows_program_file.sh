#!/usr/bin/env bash
# Checks the built wardline.exe: a Windows GUI program (subsystem 2, so no console window opens beside it)
# whose application manifest (resource 1 of type 24) asks to run as the invoker, takes the common controls
# of version 6, names Windows 10 and 11 as supported and is per-monitor v2 DPI aware, as Qt sets it.
set -euo pipefail
exe=$1/wardline.exe
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "FAIL: $objdump is not installed (scripts/deps-windows.sh installs it)"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }

subsystem=$("$objdump" -p "$exe" | grep '^Subsystem' || true)
grep -qP '^Subsystem\s+00000002\s+\(Windows GUI\)$' <<<"$subsystem" || fail "not a Windows GUI program: $subsystem"

manifest=$(python3 - "$exe" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
pe = struct.unpack_from('<I', data, 0x3c)[0]
sections, optional_size = struct.unpack_from('<H', data, pe + 6)[0], struct.unpack_from('<H', data, pe + 20)[0]
optional = pe + 24
magic = struct.unpack_from('<H', data, optional)[0]
directories = optional + (112 if magic == 0x20b else 96)
resource_rva, _ = struct.unpack_from('<II', data, directories + 2 * 8)
table = optional + optional_size
def offset(rva):
    for i in range(sections):
        _, size, address, raw_size, raw = struct.unpack_from('<8sIIII', data, table + 40 * i)
        if address <= rva < address + max(size, raw_size):
            return raw + rva - address
    sys.exit('address outside every section')
base = offset(resource_rva)
def entries(directory):
    named, ids = struct.unpack_from('<HH', data, base + directory + 12)
    for i in range(named + ids):
        yield struct.unpack_from('<II', data, base + directory + 16 + 8 * i)
def find(directory, wanted):
    for name, target in entries(directory):
        if name == wanted and target & 0x80000000:
            return target & 0x7fffffff
    sys.exit('no resource %d' % wanted)
names = find(find(0, 24), 1)
_, leaf = next(entries(names))
rva, size = struct.unpack_from('<II', data, base + leaf)
sys.stdout.write(data[offset(rva):offset(rva) + size].decode('utf-8'))
PY
) || fail "no manifest resource (type 24, name 1)"

expect() { grep -qF -- "$1" <<<"$manifest" || fail "the manifest lacks $1"; }
expect '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'
expect 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
expect '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
expect '>PerMonitorV2, PerMonitor</dpiAwareness>'
expect '>true/pm</dpiAware>'
echo "wardline.exe: GUI program with its manifest"
