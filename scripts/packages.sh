# shellcheck shell=bash
# The Debian 12 packages Vantrel needs, in one place, and the helpers that install the
# missing ones. Sourced by run.sh, test.sh and bench/run.sh.

# shellcheck disable=SC2034  # the lists are used by the scripts that source this file

# Building and running the program, and building its unit tests (GoogleTest's sources), which
# ctest builds before it runs them.
VANTREL_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libgl-dev
    fonts-liberation fonts-dejavu-core googletest
)

# End-to-end tests and benchmarks: a virtual X desktop with a window manager and a tray,
# input and inspection tools, a private D-Bus session and accessibility bus, a status-notifier
# watcher stand-in (python3-gi), two real status-notifier hosts (LXQt's and Xfce's panels),
# FUSE for the hung-drive tests, namespaces and mounts (ext2 images for a device mounted
# twice), a German locale, /usr/bin/time, and a Qt colour scheme a user can choose (qt6ct) for
# the dark-scheme test.
VANTREL_TEST_PACKAGES=(
    xvfb openbox trayer xdotool x11-utils imagemagick dbus-daemon dbus-x11 dbus-bin at-spi2-core
    python3 python3-gi python3-pyatspi libfuse3-dev fuse3 util-linux e2fsprogs locales time qt6ct
    lxqt-panel xfce4-panel
)

# The benchmarks (bench/run.sh): system call tracing and the XTEST headers of the harness's
# X probe.
VANTREL_BENCH_PACKAGES=(strace libxcb-xtest0-dev xtrace)

# Building the Debian package with dpkg-buildpackage (debhelper; build-essential, which
# dpkg-checkbuilddeps asks for) and checking it: lintian, file, the desktop entry, the
# AppStream metainfo and the man page. The package needs no root to build, so no fakeroot.
VANTREL_PACKAGING_PACKAGES=(
    dpkg-dev debhelper build-essential lintian file desktop-file-utils appstream man-db
)

# The style check: formatting and the clang-tidy checks.
VANTREL_STYLE_PACKAGES=(clang-format clang-tidy)

# The sanitizer build and the fuzz targets.
VANTREL_SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)

# The Windows build of the core and its tests under Wine; Wine's own fonts for the Wine
# end-to-end helpers (window captions, dialog text).
VANTREL_WINDOWS_PACKAGES=(mingw-w64 wine64 fonts-wine googletest)

# 32-bit Wine, to run the 32-bit Windows build: a package of the i386 architecture, which
# vantrel_install_i386_packages adds to dpkg first.
VANTREL_WINDOWS_I386_PACKAGES=(wine32:i386)

# scripts/chroot-check.sh: making a minimal Debian 12 to run the tests in.
VANTREL_CHROOT_PACKAGES=(debootstrap)

# Runs a command as root: directly when we are root, else through sudo.
vantrel_as_root() {
    if [[ "$(id -u)" -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: '$*' needs root, and sudo is not installed." >&2
        return 1
    fi
}

# apt-get as root, waiting for another package manager (a second build, the desktop's own
# updater) to let go of the lock instead of failing at once.
vantrel_apt_get() {
    vantrel_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# Prints the packages of the arguments that are not installed.
vantrel_missing_packages() {
    local package
    for package in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
            echo "$package"
        fi
    done
}

# Installs those of the given packages that are missing (apt-get update first, only then).
vantrel_install_packages() {
    local missing
    mapfile -t missing < <(vantrel_missing_packages "$@")
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    vantrel_apt_get update && vantrel_apt_get install -y --no-install-recommends "${missing[@]}"
}

# Installs those of the given i386 packages that are missing, adding the i386 architecture
# to dpkg first when it lacks it. Installing them also brings the matching 64-bit libraries
# up to the same version. Fails with a note when the architecture cannot be added or the
# packages cannot be installed; callers go on without them.
vantrel_install_i386_packages() {
    local missing
    mapfile -t missing < <(vantrel_missing_packages "$@")
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    local added=""
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture for: ${missing[*]}"
        vantrel_as_root dpkg --add-architecture i386 || {
            echo "note: the i386 architecture cannot be added; going on without ${missing[*]}" >&2
            return 1
        }
        added=yes
    fi
    echo "Installing missing packages: ${missing[*]}"
    if ! { vantrel_apt_get update && vantrel_apt_get install -y --no-install-recommends "${missing[@]}"; }; then
        echo "note: ${missing[*]} could not be installed; going on without them" >&2
        # An architecture whose package lists cannot be fetched would make every later
        # apt-get update fail, the 64-bit installs included.
        [[ -n "$added" ]] && vantrel_as_root dpkg --remove-architecture i386
        return 1
    fi
}

# Makes a locale such as de_DE.UTF-8 available (enabled in /etc/locale.gen and generated).
vantrel_ensure_locale() {
    local name=$1 charset=${1#*.}
    # locale -a writes de_DE.UTF-8 as de_DE.utf8: compare in lower case without dashes.
    local compact
    compact="$(echo "$name" | tr '[:upper:]' '[:lower:]' | tr -d '-')"
    if locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr -d '-' | grep -qxF "$compact"; then
        return 0
    fi
    echo "Generating the locale $name"
    if grep -q "^# *$name $charset\$" /etc/locale.gen 2>/dev/null; then
        vantrel_as_root sed -i "s/^# *\($name $charset\)\$/\1/" /etc/locale.gen
    elif ! grep -q "^$name $charset\$" /etc/locale.gen 2>/dev/null; then
        echo "$name $charset" | vantrel_as_root tee -a /etc/locale.gen >/dev/null
    fi
    vantrel_as_root locale-gen --keep-existing
}
