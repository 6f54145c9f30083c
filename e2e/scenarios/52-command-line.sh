#!/usr/bin/env bash
# The command line: --help and --version print and end with status 0 without a display or a
# bus; an unknown option or a stray word is refused with a short message and status 2.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"

# The version in the top CMakeLists.txt's project() call.
version=$(sed -n 's/^project(vantrel VERSION \([0-9.]*\).*/\1/p' "$REPO_ROOT/CMakeLists.txt")

# run_bare ARGUMENTS...: runs the program with neither a display nor a session bus; sets
# status, out and err.
run_bare() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
        timeout "$(scaled 10)" "$VANTREL_BIN" "$@" >"$E2E_WORK/out" 2>"$E2E_WORK/err"
    status=$?
    out=$(cat "$E2E_WORK/out")
    err=$(cat "$E2E_WORK/err")
}

for option in --help -h; do
    run_bare "$option"
    check_eq "$option: status 0" 0 "$status"
    check "$option: prints the usage" grep -q '^Usage: vantrel' "$E2E_WORK/out"
    check "$option: names --version" grep -q -- '--version' "$E2E_WORK/out"
    check_eq "$option: nothing on standard error" "" "$err"
done

run_bare --version
check_eq "--version: status 0" 0 "$status"
check_eq "--version: prints the project's version" "vantrel $version" "$out"
check_eq "--version: nothing on standard error" "" "$err"

# Refused: the message names the argument and where to read more; nothing on standard output.
for arguments in "--verbose" "-x" "start" "--help --bogus"; do
    # shellcheck disable=SC2086
    run_bare $arguments
    check_eq "\"$arguments\": status 2" 2 "$status"
    check "\"$arguments\": the message names it" grep -q "'${arguments##* }'" "$E2E_WORK/err"
    check "\"$arguments\": the message points to --help" grep -q "vantrel --help" "$E2E_WORK/err"
    check_eq "\"$arguments\": nothing on standard output" "" "$out"
    check "\"$arguments\": a short message" test "$(wc -l <"$E2E_WORK/err")" -le 2
done

# Without options and without a display the program says why and ends with status 1.
run_bare
check_eq "no display: status 1" 1 "$status"
check "no display: the message says so" grep -q "no X display" "$E2E_WORK/err"

# The man page says what the program does: the options --help lists, the exit status of a
# refused argument, the second start as --help tells of it, and the sections a man page has.
if command -v man >/dev/null 2>&1; then
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$REPO_ROOT/packaging/vantrel.1" 2>/dev/null |
        sed 's/\xe2\x80\x90//g; s/  */ /g' >"$E2E_WORK/man.txt"
    # man_section NAME: the rendered section's text, on one line.
    man_section() {
        awk -v name="$1" '/^[A-Z][A-Z ]*$/ { inside = ($0 == name); next } inside' "$E2E_WORK/man.txt" | tr '\n' ' '
    }
    run_bare --help
    for option in $(grep -o -- ' --*[a-z]*' "$E2E_WORK/out" | sort -u); do
        check "the man page's OPTIONS name $option" grep -q -- "$option\\b" <<<"$(man_section OPTIONS)"
    done
    check "its EXIT STATUS names status 2 for a refused argument" \
        grep -q -- ' 2 An unknown option' <<<"$(man_section "EXIT STATUS")"
    second_start=$(tr '\n' ' ' <"$E2E_WORK/out" | grep -o 'Started again while it runs, it shows [^.]*')
    check "it tells of the second start as --help does (\"$second_start\")" \
        grep -qF -- "${second_start:-no such sentence in --help}" <<<"$(man_section DESCRIPTION)"
    check "it no longer says the program takes no options" no_line_in "$E2E_WORK/man.txt" "takes no options"
    for section in BUGS "SEE ALSO"; do
        check "it has a $section section" test -n "$(man_section "$section")"
    done
else
    fail "man is installed to render the man page (./test.sh installs man-db)"
fi
