# shellcheck shell=bash
# Real status-notifier hosts on top of lib.sh: LXQt's panel (its statusnotifier plugin) and
# Xfce's panel (its systray plugin, which hosts both kinds of icon), each started as a
# user's session starts it, with its configuration under XDG_CONFIG_HOME. Source it after
# lib.sh. The panel sits at the bottom of the screen, its tray first on the left.

PANEL_HEIGHT=32

# panel_start lxqt|xfce: starts the panel and waits until its watcher is on the bus.
panel_start() {
    PANEL_KIND=$1
    export XDG_CONFIG_HOME="$E2E_WORK/config"
    case "$PANEL_KIND" in
    lxqt)
        mkdir -p "$XDG_CONFIG_HOME/lxqt"
        cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<CONF
panels=panel1

[panel1]
plugins=statusnotifier,taskbar
position=Bottom
panelSize=$PANEL_HEIGHT
desktop=0

[statusnotifier]
type=statusnotifier

[taskbar]
type=taskbar
CONF
        lxqt-panel >>"$E2E_WORK/panel.log" 2>&1 &
        ;;
    xfce)
        local channels="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
        mkdir -p "$channels"
        cat >"$channels/xfce4-panel.xml" <<CONF
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="$PANEL_HEIGHT"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
    <property name="plugin-2" type="string" value="tasklist"/>
  </property>
</channel>
CONF
        # xfconfd, which the bus starts on the panel's first request, reads the configuration.
        dbus-update-activation-environment DISPLAY XDG_CONFIG_HOME XDG_RUNTIME_DIR >>"$E2E_WORK/panel.log" 2>&1
        xfce4-panel --disable-wm-check >>"$E2E_WORK/panel.log" 2>&1 &
        ;;
    *)
        fail "a known panel: $PANEL_KIND"
        return 1
        ;;
    esac
    PANEL_PID=$!
    track_pid "$PANEL_PID"
    wait_until 15 watcher_on_bus
}

panel_stop() {
    stop_pid "$PANEL_PID"
    wait "$PANEL_PID" 2>/dev/null
    # The panel's watcher goes with it.
    wait_until 5 watcher_gone
}

watcher_on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q 'boolean true'
}

watcher_gone() {
    ! watcher_on_bus
}

# "X Y": the middle of the program's icon in the panel, found by its magenta monogram in the
# panel's strip (the tray comes first, and the program's windows have no taskbar buttons).
panel_icon() {
    local width height
    read -r width height <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
    local top=$((height - PANEL_HEIGHT))
    import -window root -crop "${width}x${PANEL_HEIGHT}+0+${top}" +repage -depth 8 txt:- 2>/dev/null | awk -v top="$top" '
        match($0, /^[0-9]+,[0-9]+: *\([0-9]+,[0-9]+,[0-9]+/) {
            split(substr($0, 1, RLENGTH), p, /[,:() ]+/)
            if (p[3] >= 200 && p[5] >= 200 && p[4] <= 140) { x[n] = p[1]; y[n] = p[2]; n++ }
        }
        END {
            if (n == 0) exit 1
            first = x[0]; for (i = 0; i < n; i++) if (x[i] < first) first = x[i]
            for (i = 0; i < n; i++) if (x[i] <= first + 20) { sx += x[i]; sy += y[i]; m++ }
            printf "%d %d\n", sx / m, sy / m + top
        }'
}

panel_icon_present() {
    panel_icon >/dev/null
}

panel_icon_absent() {
    ! panel_icon_present
}

# panel_click BUTTON [COUNT]: clicks the icon as a user does, a double-click at 80 ms.
panel_click() {
    local x y
    read -r x y <<<"$(panel_icon)" || return 1
    pointer_to "$x" "$y"
    sleep 0.2
    xdotool click --repeat "${2:-1}" --delay 80 "$1"
}

# Mapped menus that are not the program's: the panel's menu (its tooltips left out).
foreign_popups() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ && !/\("vantrel" "vantrel"\)/ { print $1 }'); do
        if window_mapped "$id" &&
            xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -Eq '_NET_WM_WINDOW_TYPE_(POPUP|DROPDOWN)_MENU'; then
            echo "$id"
        fi
    done
}

panel_menu_open() {
    [[ -n "$(foreign_popups)" ]]
}

panel_menu_closed() {
    ! panel_menu_open
}

# panel_choose N: right-clicks the icon and chooses the menu's Nth item (separators not
# counted) with the keyboard, as the menu's own keys do.
panel_choose() {
    panel_click 3 || return 1
    wait_until 5 panel_menu_open || return 1
    sleep 0.3
    local step
    for ((step = 0; step < $1; step++)); do
        key Down
        sleep 0.05
    done
    key Return
}

# The calls on the session bus, one line each (dbus-monitor's profile: type, time, serial,
# sender, destination, path, interface, member).
bus_log_start() {
    dbus-monitor --session --profile >"$E2E_WORK/bus.log" 2>&1 &
    track_pid $!
    sleep 0.3
}

# bus_calls PATH MEMBER-REGEX: the times of the method calls on the path, a line each.
bus_calls() {
    awk -v path="$1" -v member="$2" '$1 == "mc" && $6 == path && $8 ~ ("^(" member ")$") { print $2 }' \
        "$E2E_WORK/bus.log"
}

bus_called() {
    [[ -n "$(bus_calls "$1" "$2")" ]]
}

# The window has _NET_WM_STATE_SKIP_TASKBAR: no panel's task list shows it.
off_taskbar() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_SKIP_TASKBAR'
}

# The program's item on the bus, and a host's request to its menu.
item_service() {
    echo "org.kde.StatusNotifierItem-$VT_PID-1"
}

menu_call() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest="$(item_service)" /MenuBar \
        "com.canonical.dbusmenu.$1" "${@:2}"
}

# The whole tour on one real panel: the icon, the menu the panel draws and each of its items,
# the double-click, the rule that a busy icon runs nothing, no taskbar buttons, a panel
# restart and "Quit".
panel_scenario() {
    local kind=$1
    desktop_start
    # Xfce's tray hosts the X11 icons too; with LXQt they go to trayer.
    [[ "$kind" == xfce ]] && tray_host_stop
    require "the accessibility bus starts" atspi_start
    local mount_point line
    mount_point=$(mount_tmpfs 1m)
    line="Free on RAM Disk $mount_point = 1. MB"
    bus_log_start
    require "$kind: the panel starts and its watcher is on the bus" panel_start "$kind"

    vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    require "the setup window shows the line" wait_until 10 has_window_titled "$line"
    require "the icon appears in the panel" wait_until 10 panel_icon_present
    [[ "$kind" == lxqt ]] && check "and not in the X11 notification area as well" wait_until 3 tray_icon_absent
    screenshot "panel-$kind"
    local setup
    setup=$(setup_window)
    check "the setup window has no taskbar button" off_taskbar "$setup"

    # A right-click: the panel asks the program for its menu and draws it.
    require "a right-click on the icon opens the panel's menu" panel_click 3
    check "the menu maps" wait_until 5 panel_menu_open
    check "the panel read the program's menu over dbusmenu" bus_called /MenuBar 'GetLayout|AboutToShow|AboutToShowGroup'
    key Escape
    check "Escape closes it" wait_until 3 panel_menu_closed
    check "the panel's menu holds the tray menu's items" menu_items_are \
        "Show Free Space!|Control Panel|-|About|Quit"

    # Each item: About (3), Control Panel (2), Show Free Space! (1).
    check "\"About\" is chosen" panel_choose 3
    check "\"About\" opens the About window" wait_until 5 has_window_titled "About Vantrel!"
    local about
    about=$(find_window_titled "About Vantrel!")
    check "the About window has no taskbar button" off_taskbar "$about"
    close_window "$about"
    check "closing it unloads it" wait_until 5 no_window_titled "About Vantrel!"

    click_button "Close"
    check "the setup window's Close hides it" wait_until 5 no_setup_window
    check "\"Control Panel\" is chosen" panel_choose 2
    check "\"Control Panel\" shows the setup window again" wait_until 5 setup_window_mapped
    check "still without a taskbar button" off_taskbar "$(setup_window)"

    require "a right-click on the strip opens its menu" open_strip_menu
    check "the strip's \"Close\" is chosen" choose_menu_item "Close"
    check "the strip goes" wait_until 3 strip_absent
    check "\"Show Free Space!\" is chosen" panel_choose 1
    check "\"Show Free Space!\" brings the strip back" wait_until 5 strip_present

    # The double-click as a user makes it: one box with the line.
    local before
    before=$(bus_calls /StatusNotifierItem Activate | wc -l)
    panel_click 1 2
    check "a double-click opens the box" wait_until 5 has_window_titled "Vantrel"
    pause_for 0.5
    check_eq "exactly one box" 1 "$(count_windows_titled "Vantrel")"
    bus_calls /StatusNotifierItem Activate | tail -n +$((before + 1)) >"$E2E_WORK/activations"
    echo "# $kind sent for a double-click at 80 ms: $(wc -l <"$E2E_WORK/activations") Activate," \
        "$(awk 'NR == 1 { first = $1 } { last = $1 } END { printf "%.0f ms apart", (last - first) * 1000 }' \
            "$E2E_WORK/activations")"

    # While the box is open the icon is busy: the menu's items are greyed out, and a choice
    # made in the menu all the same runs nothing, then or later.
    check "the host's menu is greyed out while the box is open" wait_until 3 menu_item_enabled 4 false
    check "the item answers a click on \"About\"" \
        menu_call Event int32:4 string:clicked variant:int32:0 uint32:0
    pause_for 1
    check "a choice while the box is open runs nothing" no_window_titled "About Vantrel!"
    answer_box "Vantrel" Return
    check "the box closes" wait_until 3 no_window_titled "Vantrel"
    check "the menu can be used again" wait_until 3 menu_item_enabled 4 true
    pause_for 1
    check "the dropped choice does not come later" no_window_titled "About Vantrel!"
    panel_click 1
    pause_for 1.5
    check_eq "a single click opens no box" 0 "$(count_windows_titled "Vantrel")"

    # The panel restarts: the icon comes back with its menu.
    panel_stop
    [[ "$kind" == lxqt ]] && check "without the panel the icon docks in the X11 notification area" \
        wait_until 5 tray_icon_present
    require "$kind: the panel starts again" panel_start "$kind"
    check "the icon is back in the panel" wait_until 10 panel_icon_present
    [[ "$kind" == lxqt ]] && check "and leaves the X11 notification area" wait_until 5 tray_icon_absent
    check "\"Quit\" is chosen in the restarted panel's menu" panel_choose 4
    vantrel_wait_exit 10
    check_eq "\"Quit\" ends the program with status 0" 0 "$VT_STATUS"
    check "the icon leaves the panel" wait_until 5 panel_icon_absent
}

# Closes the window as its title bar's close button does (openbox's Alt+F4).
close_window() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    wait_until 2 window_focused "$1" || return 1
    key alt+F4
}

no_setup_window() {
    local id
    ! { id=$(setup_window) && window_mapped "$id"; }
}

setup_window_mapped() {
    local id
    id=$(setup_window) && window_mapped "$id"
}

# menu_items_are "A|B|-|C": the program's menu as the host reads it, labels in order ("-"
# for a separator).
menu_items_are() {
    local got
    got=$(menu_call GetLayout int32:0 int32:-1 array:string: | awk '
        /string "label"/ { getline; if (match($0, /"[^"]*"/)) items = items sep substr($0, RSTART + 1, RLENGTH - 2); sep = "|" }
        /string "separator"/ { items = items sep "-"; sep = "|" }
        END { print items }')
    [[ "$got" == "$1" ]] || { echo "# the menu reads [$got]" >&2; return 1; }
}

# menu_item_enabled ID true|false
menu_item_enabled() {
    menu_call GetProperty int32:"$1" string:enabled | grep -q "boolean $2"
}
