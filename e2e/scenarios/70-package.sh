#!/usr/bin/env bash
# The Debian package: dpkg-buildpackage builds it from a copy of the tree (or it is given as
# VANTREL_DEB), lintian has nothing to say about it, its Depends cover every library the
# program links, it ships the program and its desktop files and nothing else; apt installs
# it, the installed program docks its icon and shows its strip when started beside a decoy
# library, and purging it leaves none of its files behind.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"

# Installing needs the real root, which a user's private namespace only pretends to be.
if [[ -z "${E2E_IN_NAMESPACE:-}" && "$(id -u)" -eq 0 ]]; then
    export VT_PACKAGE_REAL_ROOT=1
fi
e2e_begin "$@"

# The tree as it is (committed or not, without build output), so the build never writes
# into the repository.
copy_tree() {
    mkdir -p "$1"
    if git -C "$REPO_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$REPO_ROOT" ls-files -z --cached --others --exclude-standard |
            (cd "$REPO_ROOT" && tar --null -T - --ignore-failed-read -cf -) | tar -xf - -C "$1"
    else
        tar -C "$REPO_ROOT" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -xf - -C "$1"
    fi
}

deb="${VANTREL_DEB:-}"
if [[ -z "$deb" ]]; then
    echo "# building the package"
    source_dir="$E2E_WORK/source/vantrel"
    require "the tree is copied out of the repository" copy_tree "$source_dir"
    # The unit tests run in test.sh already.
    require "dpkg-buildpackage -us -uc -b builds the package" logged dpkg-buildpackage.log \
        env -C "$source_dir" DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b
    deb=$(compgen -G "$E2E_WORK/source/vantrel_*.deb" | head -n 1)
fi
require "the package file is there ($deb)" test -f "$deb"
deb=$(readlink -f "$deb")

check "lintian reports no error and no warning" logged lintian.log lintian --fail-on error,warning "$deb"
grep -v '^running with root privileges' "$E2E_WORK/lintian.log" | sed 's/^/# lintian: /'

field() {
    dpkg-deb --field "$deb" "$1"
}

# file_says FILE TEXT: file(1) describes the file with those words.
file_says() {
    file -b "$1" 2>/dev/null | grep -qF "$2"
}

# Run on the way out, before the harness's own teardown: a scenario that stops half-way
# leaves no package installed.
purge_left_package() {
    local status=$?
    if dpkg-query -W -f='${db:Status-Status}' vantrel 2>/dev/null | grep -qx installed; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y vantrel >>"$E2E_WORK/apt-purge.log" 2>&1
    fi
    return $status
}

check_eq "the package is called vantrel" vantrel "$(field Package)"
check_eq "it is built for this machine" "$(dpkg --print-architecture)" "$(field Architecture)"
depends=$(field Depends)
echo "# Depends: $depends"

# Everything else is checked on the installed package.
if [[ -z "${VT_PACKAGE_REAL_ROOT:-}" ]]; then
    echo "ok - apt installs the package # SKIP installing needs root"
    exit 0
fi
if dpkg-query -W -f='${db:Status-Status}' vantrel 2>/dev/null | grep -qx installed; then
    echo "ok - apt installs the package # SKIP vantrel is installed on this machine already; it is left alone"
    exit 0
fi

# The package's folders that are not there yet: purging must take them away again.
new_folders=()
while read -r path; do
    path=${path#.}
    path=${path%/}
    [[ -n "$path" && ! -e "$path" ]] && new_folders+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep '/$')

trap 'purge_left_package; e2e_teardown' EXIT
require "apt-get install -y ./vantrel_*.deb installs it" logged apt-install.log \
    env -C "$(dirname "$deb")" DEBIAN_FRONTEND=noninteractive apt-get install -y "./$(basename "$deb")"
mapfile -t listed < <(dpkg -L vantrel)
files=()
for path in "${listed[@]}"; do
    [[ -d "$path" && ! -L "$path" ]] || files+=("$path")
done

# What is in it: the program and its desktop files, no other program (tests, benchmarks,
# the picture generator), nothing that starts at log-in.
binary=/usr/bin/vantrel
require "the package holds $binary" test -x "$binary"
others=""
for path in "${files[@]}"; do
    [[ "$path" != "$binary" ]] && file_says "$path" ELF && others+=" $path"
done
check_eq "it holds no other program" "" "$others"
check "nothing is installed to start at log-in" test -z "$(printf '%s\n' "${files[@]}" | grep '^/etc/xdg/autostart/')"
missing=""
for library in $(needed_libraries "$binary"); do
    owner=$(package_of_library "$library") || {
        missing+=" $library (no package found)"
        continue
    }
    depends_on "$depends" "$owner" || missing+=" $library ($owner)"
done
check_eq "every library the program links comes from a package named in Depends" "" "$missing"
check "the program's library search path never reaches the current directory" \
    logged runpath.log "$REPO_ROOT/tests/packaging/check_runpath.sh" "$binary"

entry=/usr/share/applications/io.github.vantrel.Vantrel.desktop
check_eq "desktop-file-validate has nothing to say about the desktop entry" "" "$(desktop-file-validate "$entry" 2>&1)"
check "appstreamcli validate --no-net passes the metainfo" \
    logged appstream.log appstreamcli validate --no-net /usr/share/metainfo/io.github.vantrel.Vantrel.metainfo.xml
check "the metainfo's releases include the package's version $(field Version)" \
    grep -q "<release version=\"$(field Version)\"" /usr/share/metainfo/io.github.vantrel.Vantrel.metainfo.xml
icon=$(desktop_key "$entry" Icon)
for size in 16 32 48 256; do
    check_eq "the icon \"$icon\" is in hicolor at ${size}x${size}" "$size x $size" \
        "$(png_size "/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" 2>/dev/null)"
done
man_page=/usr/share/man/man1/vantrel.1.gz
check "the man page is compressed at the highest level" file_says "$man_page" "max compression"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >"$E2E_WORK/man.txt")
check_eq "man renders it without warnings" "" "$warnings"

# The installed program, started in a folder that holds a decoy libQt6Core.so.6.
desktop_start
start_dir="$E2E_WORK/start"
mkdir -p "$start_dir"
require "a decoy libQt6Core.so.6 is built into the start folder" decoy_library "$start_dir/libQt6Core.so.6"
# shellcheck disable=SC2034  # read by vantrel_start
VANTREL_BIN="$binary"
vantrel_start "$start_dir"
check "the installed program docks its icon in the notification area" wait_until 10 tray_icon_present
check "its strip appears" wait_until 5 strip_present
strip_class=$(xprop -id "$(strip_window)" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
check_eq "the entry's StartupWMClass is the class of the program's windows" "$strip_class" \
    "$(desktop_key "$entry" StartupWMClass)"
kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends it with status 0" 0 "$VT_STATUS"

require "apt-get purge -y vantrel removes it" logged apt-purge.log \
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y vantrel
check_eq "dpkg no longer knows the package" "" \
    "$(dpkg-query -W -f='${db:Status-Status}' vantrel 2>/dev/null | grep -v '^not-installed$')"
left=""
for path in "${files[@]}" "${new_folders[@]}"; do
    [[ -e "$path" || -L "$path" ]] && left+=" $path"
done
check_eq "none of the package's files (${#files[@]}) or new folders (${#new_folders[@]}) is left" "" "$left"
