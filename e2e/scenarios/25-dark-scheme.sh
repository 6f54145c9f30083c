#!/usr/bin/env bash
# A dark colour scheme (qt6ct's "darker", set as a user sets it: QT_QPA_PLATFORMTHEME=qt6ct and
# its configuration file): its window text is white, which would not read on the white bar.
# The strip and the setup window's "Sample" start in black text; the slider then chooses.
# Every other label of the setup and About windows is drawn in the scheme's own text colour,
# readable on its dark face (a contrast of at least 4.5:1, read from the screen); under the
# default palette the same labels stay black on grey.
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

# The labels drawn on the windows' face, with their places in the client area in pixels:
# "NAME:X Y W H".
setup_labels=(
    "\"Background Colour\":8 40 105 17"
    "\"Font Colour\":144 40 65 17"
    "the maker's notice:40 136 161 33"
)
about_labels=(
    "the distribution notice:8 96 185 81"
    "the report:8 192 185 57"
    "the maker's notice:8 264 121 25"
    "\"OK\":144 264 49 17"
)

# black COLOUR: #RRGGBB is black, or as near it as the middle of a thin smoothed stroke gets.
black() {
    local channel
    for channel in "${1:1:2}" "${1:3:2}" "${1:5:2}"; do
        [[ $((16#$channel)) -le 16 ]] || return 1
    done
}

# labels_read WINDOW-NAME WINDOW-ID BLACK LABEL...: every label reads at 4.5:1 or more; with
# BLACK "black", its text is drawn in black.
labels_read() {
    local window=$1 id=$2 black=$3 entry name place ratio text ground wx wy
    shift 3
    read -r wx wy _ _ <<<"$(window_geometry "$id")"
    for entry in "$@"; do
        name=${entry%%:*}
        read -r -a place <<<"${entry#*:}"
        read -r ratio text ground <<<"$(region_contrast $((wx + place[0])) $((wy + place[1])) \
            "${place[2]}" "${place[3]}")"
        check "$window: $name reads at 4.5:1 or more ($ratio, $text on $ground)" \
            awk -v ratio="${ratio:-0}" 'BEGIN { exit !(ratio >= 4.5) }'
        [[ -z "$black" ]] || check "$window: $name is drawn in black ($text)" black "$text"
    done
}

# labels_of_both_windows SHOT-PREFIX [black]: the setup window's labels, then the
# About window's, opened from the setup window's picture, with its report written (Enter).
labels_of_both_windows() {
    local setup_id about_id sx sy
    setup_id=$(setup_window)
    labels_read "the setup window" "$setup_id" "${2:-}" "${setup_labels[@]}"
    screenshot_window "$1-setup" "$setup_id"
    read -r sx sy _ _ <<<"$(window_geometry "$setup_id")"
    click_at $((sx + 16)) $((sy + 144))
    if ! check "the setup window's picture opens the About window" wait_until 5 has_window_titled "About Vantrel!"; then
        return 1
    fi
    answer_box "About Vantrel!" Return
    about_id=$(find_window_titled "About Vantrel!")
    pointer_to 0 0
    sleep 0.5
    labels_read "the About window" "$about_id" "${2:-}" "${about_labels[@]}"
    screenshot_window "$1-about" "$about_id"
}

labels_of_both_windows dark-scheme
kill -TERM "$VT_PID"
vantrel_wait_exit 10

# The default palette: no platform theme.
vantrel_start "$mount_point"
require "the strip appears again" wait_until 10 strip_present
require "the setup window shows the free-space line again" wait_until 5 setup_window
sleep 0.5
labels_of_both_windows default-scheme black
