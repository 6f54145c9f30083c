#!/usr/bin/env bash
# HiDPI on a 1280 x 960 screen: at 96 dpi, at Xft.dpi 120 and 144 (from which Qt 6 takes
# its scale factor by itself) and with QT_SCALE_FACTOR=1.25 at 96 dpi, the real sizes of
# the strip and of the setup window are the factor times those at 96 dpi, the strip stands
# where its load puts it on the screen in device-independent pixels, and the setup window
# is centred. At 1.25 the strip stays still over ten seconds of refreshes, and screenshots
# of the windows go to $E2E_HIDPI_SHOTS for a look at the pictures and the text.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"
e2e_begin "$@"
desktop_start 1280x960x24
E2E_SHOTS="${E2E_HIDPI_SHOTS:-$REPO_ROOT/build/e2e-shots/hidpi}"

mount_point=$(mount_tmpfs 1m)
megabytes="Free on RAM Disk $mount_point = 1. MB"

# start_scaled LABEL: starts the program and waits for its strip and measured setup window.
start_scaled() {
    vantrel_start "$mount_point" "${@:2}"
    require "$1: the strip appears" wait_until 10 strip_present
    require "$1: the setup window's title is the free-space line" wait_until 5 has_window_titled "$megabytes"
    sleep 0.5
}

stop_scaled() {
    kill -TERM "$VT_PID"
    vantrel_wait_exit 10
    check_eq "$1: SIGTERM ends the program with status 0" 0 "$VT_STATUS"
}

# check_scaled LABEL FACTOR: sizes and places at that factor.
check_scaled() {
    local label=$1 factor=$2 expected actual setup_id setup_size
    expected=$(strip_expected_at "$factor")
    actual=$(strip_geometry)
    check "$label: the strip is at [$expected] (within 1 px), it is at [$actual]" \
        geometry_near "$expected" "$actual" 1
    setup_id=$(setup_window)
    read -r _ _ setup_w setup_h <<<"$(window_geometry "$setup_id")"
    setup_size=$(awk -v f="$factor" 'BEGIN { printf "%d %d", int(257 * f + 0.5), int(163 * f + 0.5) }')
    check "$label: the setup window's client area is [$setup_size] (within 1 px), it is [$setup_w $setup_h]" \
        geometry_near "0 0 $setup_size" "0 0 $setup_w $setup_h" 1
    check "$label: the setup window is centred on the screen" centred_on_screen "$setup_id" 2
}

# 96 dpi, the reference.
set_xft_dpi
start_scaled "96 dpi"
check_eq "96 dpi: the strip is 241 x 17 at the place of the formula" "$(strip_expected_at 1)" "$(strip_geometry)"
check_scaled "96 dpi" 1
read -r x y w h <<<"$(strip_geometry)"
screenshot_region hidpi-100-strip $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))
stop_scaled "96 dpi"

# Xft.dpi 120: Qt scales by 120 / 96 = 1.25 of its own accord.
set_xft_dpi 120
start_scaled "Xft.dpi 120"
check_scaled "Xft.dpi 120" 1.25

first=$(strip_geometry)
still=yes
for sample in 1 2 3 4 5; do
    sleep 2
    now_at=$(strip_geometry)
    if [[ "$now_at" != "$first" ]]; then
        still="no: [$first] became [$now_at] after $((sample * 2)) s"
        break
    fi
done
check_eq "Xft.dpi 120: the strip stays still over 10 s of refreshes" yes "$still"

screenshot hidpi-125-desktop
setup_id=$(setup_window)
screenshot_window hidpi-125-setup "$setup_id"
read -r x y w h <<<"$(strip_geometry)"
screenshot_region hidpi-125-strip $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))
# The setup window's picture, at its bottom left, opens the About window; Enter writes the report.
read -r x y w h <<<"$(window_geometry "$setup_id")"
click_at $((x + 15)) $((y + h - 15))
if check "Xft.dpi 120: the picture opens \"About Vantrel!\"" wait_until 5 has_window_titled "About Vantrel!"; then
    about_id=$(find_window_titled "About Vantrel!")
    read -r _ _ about_w about_h <<<"$(window_geometry "$about_id")"
    check "Xft.dpi 120: the About window's client area is [255 361] (within 1 px), it is [$about_w $about_h]" \
        geometry_near "0 0 255 361" "0 0 $about_w $about_h" 1
    sleep 0.3
    answer_box "About Vantrel!" Return
    sleep 0.5
    screenshot_window hidpi-125-about "$about_id"
fi
stop_scaled "Xft.dpi 120"

# Xft.dpi 144: 1.5.
set_xft_dpi 144
start_scaled "Xft.dpi 144"
check_scaled "Xft.dpi 144" 1.5
screenshot hidpi-150-desktop
stop_scaled "Xft.dpi 144"

# QT_SCALE_FACTOR at 96 dpi scales alike (on top of Xft.dpi 120 it would scale twice).
set_xft_dpi
start_scaled "QT_SCALE_FACTOR=1.25" QT_SCALE_FACTOR=1.25
check_scaled "QT_SCALE_FACTOR=1.25" 1.25
stop_scaled "QT_SCALE_FACTOR=1.25"
echo "# screenshots in $E2E_SHOTS"
