#!/usr/bin/env bash
# A dark colour scheme (qt6ct's "darker", set as a user sets it: QT_QPA_PLATFORMTHEME=qt6ct and
# its configuration file): its window text is white, which would not read on the white bar.
# The strip and the setup window's "Sample" start in black text; the slider then chooses.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
if [[ ! -f /usr/share/qt6ct/colors/darker.conf ]]; then
    fail "qt6ct and its colour schemes are installed (./test.sh installs them)"
    exit 1
fi

export XDG_CONFIG_HOME="$E2E_WORK/config"
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_QPA_PLATFORMTHEME=qt6ct
require "the strip appears" wait_until 10 strip_present
require "the setup window shows the free-space line" wait_until 5 setup_window
sleep 0.5

# dark_share X Y W H: the share of the screen's pixels there that are dark (under 25% grey).
dark_share() {
    import -window root -crop "${3}x${4}+${1}+${2}" +repage png:- 2>/dev/null |
        convert png:- -colorspace Gray -threshold 25% -format '%[fx:1-mean]' info: 2>/dev/null
}
# some_dark X Y W H: a few of them at least, as letters drawn there give.
some_dark() {
    awk -v share="$(dark_share "$@")" 'BEGIN { exit !(share > 0.02) }'
}

read -r sx sy _ _ <<<"$(window_geometry "$(setup_window)")"
# Right of "Sample", the window's own background.
check "the dark scheme is in force: the setup window's background is dark" \
    awk -v share="$(dark_share $((sx + 200)) $((sy + 100)) 40 8)" 'BEGIN { exit !(share > 0.9) }'
# The label's middle, clear of the bar's shaded ends and its black bottom row.
read -r x y w _ <<<"$(strip_geometry)"
check "the strip's text is dark on the white bar" some_dark $((x + 30)) $((y + 2)) $((w - 60)) 10
# "Sample" at (64, 96) in the setup window, 121 x 17 pixels.
check "the \"Sample\" text is dark on white" some_dark $((sx + 74)) $((sy + 98)) 100 13
screenshot_region dark-scheme-strip $((x - 10)) $((y - 5)) $((w + 20)) 27
screenshot_window dark-scheme-setup "$(setup_window)"
