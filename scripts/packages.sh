# shellcheck shell=bash
# The Debian 12 packages Vantrel needs, in one place, and the helpers that install the
# missing ones. Sourced by run.sh, test.sh and bench/run.sh.

# shellcheck disable=SC2034  # the lists are used by the scripts that source this file

# Building and running the program.
VANTREL_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libgl-dev
    fonts-liberation fonts-dejavu-core
)

# End-to-end tests and benchmarks: a virtual X desktop with a window manager and a tray,
# input and inspection tools, a private D-Bus session and accessibility bus, FUSE for the
# hung-drive tests, namespaces and mounts (ext2 images for a device mounted twice), a German
# locale, /usr/bin/time.
VANTREL_TEST_PACKAGES=(
    xvfb openbox trayer xdotool x11-utils imagemagick dbus-daemon dbus-x11 at-spi2-core
    python3 python3-pyatspi libfuse3-dev fuse3 util-linux e2fsprogs locales time
)

# The benchmarks (bench/run.sh): system call tracing and the XTEST headers of the harness's
# X probe.
VANTREL_BENCH_PACKAGES=(strace libxcb-xtest0-dev)

# Building the Debian package with dpkg-buildpackage (debhelper; build-essential, which
# dpkg-checkbuilddeps asks for) and checking it: lintian, file, the desktop entry, the
# AppStream metainfo and the man page. The package needs no root to build, so no fakeroot.
VANTREL_PACKAGING_PACKAGES=(
    dpkg-dev debhelper build-essential lintian file desktop-file-utils appstream man-db
)

# The sanitizer build and the fuzz targets.
VANTREL_SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)

# The Windows build of the core and its tests under Wine.
VANTREL_WINDOWS_PACKAGES=(mingw-w64 wine64 googletest)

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
    vantrel_as_root env DEBIAN_FRONTEND=noninteractive apt-get update &&
        vantrel_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            "${missing[@]}"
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
