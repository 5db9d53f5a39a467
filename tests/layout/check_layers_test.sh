#!/usr/bin/env bash
# The layer check: passes on the project's own tree, and fails on a small tree for each way a lower layer
# can reach a higher one, while the includes a layer may make pass.
# Usage: check_layers_test.sh <check-layers.sh> <project folder>
set -euo pipefail
check=$1
project=$2

"$check" "$project" || { echo "FAIL: the project's own tree does not pass the layer check"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree whose includes all keep to the layers.
make_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"/src/{common,platform/sim,console,monitoring,alerts,report} "$work/tree"/{app,tests/platform/scripted}
    cd "$work/tree"
    echo '#pragma once' | tee src/platform/Clock.h src/platform/sim/Sim.h src/common/Ansi.h src/console/Form1.h \
        src/monitoring/Form2.h src/alerts/Form4.h src/report/Form9.h app/SessionEnd.h \
        tests/platform/scripted/FakeClock.h >/dev/null
    printf '#include "platform/Clock.h"\n#include "sim/Sim.h"\n#include <string>\n#include <QString>\n' \
        >src/platform/Platform.cpp
    printf '#include "common/Ansi.h"\n#include "platform/sim/Sim.h"\n#include "Ansi.h"\n' >src/common/Ansi.cpp
    # Higher layers may include anything below them.
    printf '#include "common/Ansi.h"\n#include "monitoring/Form2.h"\n' >src/console/Form1.cpp
    cd - >/dev/null
}

expect_pass() {
    if ! "$check" "$work/tree" 2>"$work/out"; then
        echo "FAIL: $1 was refused:"; cat "$work/out"; exit 1
    fi
}

expect_fail() { # what, file, line to add, what the report names
    make_tree
    echo "$3" >>"$work/tree/$2"
    if "$check" "$work/tree" 2>"$work/out"; then
        echo "FAIL: $1 passed the check"; exit 1
    fi
    grep -q "$2:.*$4" "$work/out" || { echo "FAIL: $1: the report does not name it:"; cat "$work/out"; exit 1; }
}

make_tree
expect_pass "a tree that keeps to its layers"

expect_fail "common including console" src/common/Ansi.cpp '#include "console/Form1.h"' 'src/console/Form1.h'
expect_fail "common including monitoring" src/common/Ansi.h '#include "monitoring/Form2.h"' 'src/monitoring/Form2.h'
expect_fail "common including alerts in angle brackets" src/common/Ansi.cpp '#include <alerts/Form4.h>' 'src/alerts/Form4.h'
expect_fail "common including report by a relative path" src/common/Ansi.cpp '  #  include "../report/Form9.h"' 'src/report/Form9.h'
expect_fail "platform including common" src/platform/Platform.cpp '#include "common/Ansi.h"' 'src/common/Ansi.h'
expect_fail "platform including console" src/platform/sim/Sim.h '#include "../../console/Form1.h"' 'src/console/Form1.h'
expect_fail "platform including app" src/platform/Platform.cpp '#include "app/SessionEnd.h"' 'app/SessionEnd.h'
expect_fail "platform including a test double" src/platform/Platform.cpp '#include "platform/scripted/FakeClock.h"' \
    'tests/platform/scripted/FakeClock.h'

make_tree
echo '// #include "console/Form1.h"' >>"$work/tree/src/common/Ansi.cpp"
expect_pass "an include in a comment"
echo PASS
