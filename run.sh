#!/usr/bin/env bash
# Installs the missing build packages (Debian 12, through sudo when not root), builds in
# Release and starts Vantrel on the current desktop as the user who ran this script.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")" || exit 1

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Vantrel is a desktop program: run this from a graphical session (X11, or Wayland with XWayland)." >&2
    exit 1
fi

# shellcheck source=scripts/packages.sh
source scripts/packages.sh
vantrel_install_packages "${VANTREL_BUILD_PACKAGES[@]}" || exit 1

# Only the program: the tests, benchmarks and picture generator are for ./test.sh and bench/.
cmake --preset release && cmake --build --preset release --target vantrel || exit 1

# Started through sudo: the program belongs to the desktop user, not to root.
if [[ "$(id -u)" -eq 0 && -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    exec sudo -u "$SUDO_USER" -H \
        --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY,DBUS_SESSION_BUS_ADDRESS,XDG_RUNTIME_DIR,LANG,LC_ALL,LC_NUMERIC \
        build/release/vantrel
fi
exec build/release/vantrel
