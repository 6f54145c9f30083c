#!/usr/bin/env bash
# Checks that the tree keeps its style: every C++ file formatted as .clang-format says, and the
# sources built on Linux clean under the clang-tidy checks of .clang-tidy. Reads the compile
# commands of a configured build (default build/release). Exits non-zero on any difference or
# warning, listing them.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
build_dir=${1:-build/release}
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "check-style: files differ from .clang-format (clang-format -i FILE mends them)"
    status=1
fi

if [[ ! -f $build_dir/compile_commands.json ]]; then
    echo "check-style: no $build_dir/compile_commands.json: configure that build first"
    exit 1
fi
# The Windows toolkit and platform layer are not in a Linux build's compile commands.
log=$(mktemp)
run-clang-tidy -quiet -j "$(nproc)" -p "$build_dir" "$PWD/src/" >"$log" 2>&1
if grep -E '(warning|error): ' "$log"; then
    echo "check-style: clang-tidy found the above"
    status=1
fi
rm -f "$log"
exit $status
