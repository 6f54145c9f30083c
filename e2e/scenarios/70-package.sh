#!/usr/bin/env bash
# The Debian package: built by CPack from the release build (or given as VANTREL_DEB), its
# dependencies are those of the libraries the program links and can be met here and on a
# fresh system, its desktop entry, metainfo, icons and man page are valid, it starts nothing
# at log-in, and the program unpacked from it docks its icon and shows its setup window.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"

# The build runs once, before the scenario enters its private mount namespace.
if [[ -z "${E2E_IN_NAMESPACE:-}" && -z "${VANTREL_DEB:-}" ]]; then
    build_log="$(mktemp /tmp/vt-package-build.XXXXXX.log)"
    echo "# building the package"
    (
        cd "$REPO_ROOT" &&
            cmake --preset release &&
            cmake --build --preset release &&
            cd build/release &&
            cpack -G DEB
    ) >"$build_log" 2>&1
    export VT_PACKAGE_BUILD_STATUS=$?
    VANTREL_DEB=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$build_log" | tail -n 1)
    export VANTREL_DEB VT_PACKAGE_BUILD_LOG="$build_log"
fi
e2e_begin "$@"

if [[ -n "${VT_PACKAGE_BUILD_STATUS:-}" ]]; then
    check_eq "cmake --preset release, cmake --build and cpack -G DEB succeed" 0 "$VT_PACKAGE_BUILD_STATUS"
    [[ "$VT_PACKAGE_BUILD_STATUS" -eq 0 ]] || tail -n 20 "$VT_PACKAGE_BUILD_LOG" | sed 's/^/#   /'
    rm -f "$VT_PACKAGE_BUILD_LOG"
fi
deb="${VANTREL_DEB:-}"
require "the package file is there ($deb)" test -f "$deb"
deb=$(readlink -f "$deb")

field() {
    dpkg-deb --field "$deb" "$1"
}

# file_says FILE TEXT: file(1) describes the file with those words.
file_says() {
    file -b "$1" 2>/dev/null | grep -qF "$2"
}

# The validator's hints are printed; only errors fail.
desktop_entry_valid() {
    logged desktop-validate.log desktop-file-validate "$1" && ! grep -q "error:" "$E2E_WORK/desktop-validate.log"
}

# Control data.
check_eq "the package is called vantrel" vantrel "$(field Package)"
check_eq "it is built for this machine" "$(dpkg --print-architecture)" "$(field Architecture)"
depends=$(field Depends)
echo "# Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libxcb1; do
    check "Depends names $package" depends_on "$depends" "$package"
done
root="$E2E_WORK/root"
mkdir -p "$root"
require "dpkg-deb -x unpacks the package" dpkg-deb -x "$deb" "$root"
binary="$root/usr/bin/vantrel"
require "the package holds usr/bin/vantrel" test -x "$binary"
missing=""
for library in $(needed_libraries "$binary"); do
    owner=$(package_of_library "$library") || {
        missing+=" $library (no package found)"
        continue
    }
    depends_on "$depends" "$owner" || missing+=" $library ($owner)"
done
check_eq "every library the program links comes from a package named in Depends" "" "$missing"
check "the program is stripped" file_says "$binary" ", stripped"

# The dependencies can be met: here, and on a system with nothing installed yet (from the
# package lists, as "apt install ./vantrel_*.deb" on a fresh Debian would).
check "apt-get install --simulate accepts the package here" \
    logged apt-here.log apt-get install --simulate -o Debug::NoLocking=1 "$deb"
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
    : >"$E2E_WORK/empty-status"
    check "on a system with nothing installed apt-get resolves every dependency" \
        logged apt-fresh.log apt-get install --simulate -o Debug::NoLocking=1 \
        -o Dir::State::status="$E2E_WORK/empty-status" "$deb"
    check "... and would install vantrel with $(grep -c '^Inst ' "$E2E_WORK/apt-fresh.log") packages" \
        grep -q '^Inst vantrel ' "$E2E_WORK/apt-fresh.log"
else
    echo "ok - on a system with nothing installed apt-get resolves every dependency # SKIP no package lists (apt-get update)"
fi

# The desktop entry.
entry="$root/usr/share/applications/io.github.vantrel.Vantrel.desktop"
require "the package holds the desktop entry" test -f "$entry"
check "desktop-file-validate finds no error in it" desktop_entry_valid "$entry"
sed 's/^/# desktop-file-validate: /' "$E2E_WORK/desktop-validate.log"
categories=";$(desktop_key "$entry" Categories);"
for category in Utility System Monitor; do
    check "the entry's categories include $category" test "${categories/;$category;/}" != "$categories"
done
check_eq "the entry asks for no startup notification" false "$(desktop_key "$entry" StartupNotify)"
exec_command=$(desktop_key "$entry" Exec)
check "the entry's command \"$exec_command\" is the packaged program" test -x "$root/usr/bin/${exec_command%% *}"
icon=$(desktop_key "$entry" Icon)
check "nothing is installed to start at log-in" test ! -e "$root/etc/xdg/autostart"

# The icons in the hicolor theme.
for size in 16 22 24 32 48 64 128 256; do
    picture="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    check_eq "the icon \"$icon\" is in hicolor at ${size}x${size}" "$size x $size" "$(png_size "$picture" 2>/dev/null)"
done
check "the icon \"$icon\" is in hicolor as scalable SVG" \
    file_says "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" "SVG"

# The metainfo.
metainfo="$root/usr/share/metainfo/io.github.vantrel.Vantrel.metainfo.xml"
require "the package holds the metainfo" test -f "$metainfo"
check "appstreamcli validate --no-net passes the metainfo" \
    logged appstream.log appstreamcli validate --no-net "$metainfo"
check "appstreamcli validate-tree --no-net passes the unpacked tree" \
    logged appstream.log appstreamcli validate-tree --no-net "$root"
check "the metainfo launches the packaged desktop entry" \
    grep -q '<launchable type="desktop-id">io.github.vantrel.Vantrel.desktop</launchable>' "$metainfo"
check "the metainfo has screenshots" grep -q '<screenshot' "$metainfo"
check "the metainfo's releases include the package's version $(field Version)" \
    grep -q "<release version=\"$(field Version)\"" "$metainfo"

# The man page.
man_page=$(find "$root/usr/share/man/man1" -name 'vantrel.1*' 2>/dev/null | head -n 1)
require "the package holds the man page vantrel(1)" test -n "$man_page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >"$E2E_WORK/man.txt")
check_eq "man renders it without warnings" "" "$warnings"
check "its NAME section names the program" grep -q '^ *vantrel - ' "$E2E_WORK/man.txt"

# The unpacked program on the test desktop.
desktop_start
mount_point=$(mount_tmpfs 1m)
# shellcheck disable=SC2034  # read by vantrel_start
VANTREL_BIN="$binary"
vantrel_start "$mount_point"
check "the unpacked program docks its icon in the notification area" wait_until 10 tray_icon_present
check "its setup window appears with the free-space line as title" \
    wait_until 10 has_window_titled "Free on RAM Disk $mount_point = 1. MB"
check "its strip appears" wait_until 5 strip_present
kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends it with status 0" 0 "$VT_STATUS"
