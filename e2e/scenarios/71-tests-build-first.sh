#!/usr/bin/env bash
# ctest in a build folder whose test programs were never built (./run.sh builds only the
# program) builds them first and runs every test, instead of reporting them "Not Run". Shown
# on a build of the core alone, whose one test program builds in seconds.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"
e2e_begin "$@"

build="$E2E_WORK/build"
require "a build folder of the core is configured" logged cmake.log \
    cmake -S "$REPO_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_CORE_ONLY=ON
check "nothing is built in it yet" test ! -e "$build/tests/core/tst_core"
CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-6}" ctest --test-dir "$build" >"$E2E_WORK/ctest.log" 2>&1
check_eq "ctest ends with status 0" 0 "$?"
check "no test is reported \"Not Run\"" no_line_in "$E2E_WORK/ctest.log" "Not Run"
check "every test passed" grep -q "^100% tests passed" "$E2E_WORK/ctest.log"
