#!/usr/bin/env bash
# The tray icon on LXQt's panel (lxqt-panel, its statusnotifier plugin), a real status-notifier host that
# draws the item's menu itself over dbusmenu: the icon, every item of the menu, the
# double-click, the busy icon, no taskbar buttons, a panel restart and "Quit".
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_panels.sh"
e2e_begin "$@"
panel_scenario lxqt
