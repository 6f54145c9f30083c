#!/usr/bin/env bash
# Back on top under Wine, read from the Windows stacking order: a topmost Win32 window of the
# test's own, put over the strip 20 times, lies beneath it again each time, at a median of at
# most 30 ms; one that covers it again whenever it comes back is answered calmly, not in a
# fight of raises.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
vantrel_wine_start

require "the strip appears" wait_until 15 wine_strip_present
require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
sleep 1

result=$(wine_cover_strip once 20)
echo "# covered 20 times: $result"
read -r _ answered _ _ _ median _ _ worst _ <<<"${result//,/}"
check_eq "each of 20 covers is answered within 2 s" 20 "$answered"
check "the median time back on top is at most 30 ms ($median ms, worst $worst ms)" \
    awk -v median="$median" 'BEGIN { exit !(median != "" && median <= 30) }'

# A window that fights back, answered at once, would be answered at every look of 20 ms: about
# 150 times in 3 s. Calmly it is twice a second, and the refresh's own twice a second besides.
result=$(wine_cover_strip fight 3)
echo "# a window that covers it again at once for 3 s: $result"
read -r _ _ _ _ returns _ <<<"$result"
check "the strip comes back calmly, at most 30 times in 3 s ($returns)" test "${returns:-999}" -le 30
check "the program lives on" vantrel_running
