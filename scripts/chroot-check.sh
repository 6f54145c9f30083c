#!/usr/bin/env bash
# Runs a command in a fresh clone of this repository inside a minimal Debian 12 chroot
# (debootstrap --variant=minbase bookworm), as someone who builds Vantrel in such a chroot
# would: /proc, /sys, /dev and /dev/pts bound in (the FUSE stand-in needs /dev/fuse), "/"
# no mount point, a clean environment, a clone of the committed HEAD. Needs root.
#
#   scripts/chroot-check.sh                            ./test.sh in the chroot
#   scripts/chroot-check.sh e2e/run_all.sh hung        any command, in the clone's directory
#   scripts/chroot-check.sh --quick e2e/run_all.sh hung
#       installs only the build and test packages and builds in Release first
#   scripts/chroot-check.sh --package
#       builds the Debian package as a packager does, from its own Build-Depends:
#       apt-get build-dep ./, then dpkg-buildpackage -us -uc -b (with the unit tests)
#
# Options, before the command:
#   --dir DIR      where the chroot lives (default $VANTREL_CHROOT, else
#                  /var/tmp/vantrel-chroot); it is made once and kept, with the packages
#                  installed into it, for later runs
#   --new          makes the chroot afresh
#   --quick        as above
#   --package      as above
#   --jobs N       build jobs of --package (default 6)
#   --mirror URL   the Debian mirror (default http://deb.debian.org/debian)
#
# The chroot's bind mounts live in a mount namespace of this script's own: the machine never
# sees them and they go when the run ends. The clone is made afresh every run, from HEAD:
# commit what should be checked. Variables named E2E_* or FUZZ_* are passed in; nothing else
# of the caller's environment is. The command's exit status is the script's.
#
# Times on the development machine: debootstrap 35-50 s; with a new chroot, --quick with one
# scenario 2.5 min (most of it the packages, installed once); ./test.sh 6-7 min.
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
clone_dir=/root/vantrel

usage() {
    sed -n '2,/^set -uo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'
}

seconds_since() {
    echo $(($(date +%s) - $1))
}

# Whether anything is mounted at or below the directory (in this mount namespace).
mounted_below() {
    awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { found = 1 } END { exit !found }' \
        /proc/self/mountinfo
}

# Inside the script's own mount namespace (main() starts the script again with --inside):
# binds the system's directories in and runs the command in the clone, with a clean
# environment.
run_inside() {
    local dir=$1 mode=$2 jobs=$3
    shift 3
    local place
    for place in proc sys dev dev/pts; do
        mkdir -p "$dir/$place"
        if ! mount --bind "/$place" "$dir/$place"; then
            echo "chroot-check: cannot bind /$place into $dir" >&2
            return 1
        fi
    done
    local environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}")
    local name
    while read -r name; do
        environment+=("$name=${!name}")
    done < <(compgen -e | grep -E '^(E2E|FUZZ)_')
    [[ $# -gt 0 ]] || set -- ./test.sh
    # shellcheck disable=SC2016  # expanded by the shell inside the chroot
    local script='cd "$1" && shift && exec "$@"'
    if [[ "$mode" == package ]]; then
        # shellcheck disable=SC2016
        script='cd "$1" && shift && apt-get update -q && apt-get build-dep -y -q ./ &&
            DEB_BUILD_OPTIONS="parallel=$1" dpkg-buildpackage -us -uc -b'
        set -- "$jobs"
    elif [[ "$mode" == quick ]]; then
        # shellcheck disable=SC2016
        script='cd "$1" && shift && source scripts/packages.sh &&
            vantrel_install_packages "${VANTREL_BUILD_PACKAGES[@]}" "${VANTREL_TEST_PACKAGES[@]}" &&
            cmake --preset release >/dev/null && cmake --build --preset release && exec "$@"'
    fi
    chroot "$dir" /usr/bin/env -i "${environment[@]}" /bin/bash -c "$script" bash "$clone_dir" "$@"
}

main() {
    local dir="${VANTREL_CHROOT:-/var/tmp/vantrel-chroot}" new=no mode=command jobs=6
    local mirror=http://deb.debian.org/debian
    while [[ $# -gt 0 ]]; do
        case $1 in
            --dir) dir=${2:?--dir needs a directory}; shift 2 ;;
            --new) new=yes; shift ;;
            --quick) mode=quick; shift ;;
            --package) mode=package; shift ;;
            --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
            --mirror) mirror=${2:?--mirror needs a URL}; shift 2 ;;
            -h | --help) usage; return 0 ;;
            --) shift; break ;;
            -*) echo "chroot-check: unknown option $1 (--help lists them)" >&2; return 2 ;;
            *) break ;;
        esac
    done
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "chroot-check: needs root (chroot, mounts and debootstrap do)" >&2
        return 1
    fi
    dir=$(realpath -m "$dir")
    if [[ "$dir" == / ]]; then
        echo "chroot-check: the chroot cannot be /" >&2
        return 2
    fi

    # shellcheck source=scripts/packages.sh
    source "$repo/scripts/packages.sh"
    vantrel_install_packages "${VANTREL_CHROOT_PACKAGES[@]}" || return 1

    # A chroot whose making was interrupted has no mark: it is made afresh.
    local mark="$dir/.vantrel-chroot"
    if [[ "$new" == yes || ( -e "$dir" && ! -e "$mark" ) ]]; then
        if mounted_below "$dir"; then
            echo "chroot-check: something is mounted in $dir; unmount it first" >&2
            return 1
        fi
        rm -rf --one-file-system "$dir"
    fi
    local start
    if [[ ! -e "$mark" ]]; then
        echo "chroot-check: making a minimal Debian 12 in $dir"
        start=$(date +%s)
        mkdir -p "$dir"
        if ! debootstrap --variant=minbase bookworm "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1; then
            echo "chroot-check: debootstrap failed; see $dir.debootstrap.log" >&2
            return 1
        fi
        rm -f "$dir.debootstrap.log"
        : >"$mark"
        echo "chroot-check: debootstrap took $(seconds_since "$start") s"
    fi
    cp /etc/resolv.conf "$dir/etc/resolv.conf"

    # A fresh clone of the commit checked out here (detached, so any HEAD will do).
    start=$(date +%s)
    rm -rf --one-file-system "${dir:?}$clone_dir"
    if ! { git clone -q --no-checkout "$repo" "$dir$clone_dir" &&
        git -C "$dir$clone_dir" fetch -q "$repo" HEAD &&
        git -C "$dir$clone_dir" checkout -q --detach FETCH_HEAD; }; then
        echo "chroot-check: cannot clone $repo into the chroot" >&2
        return 1
    fi
    echo "chroot-check: cloned $(git -C "$dir$clone_dir" log --oneline -1) in $(seconds_since "$start") s"

    start=$(date +%s)
    unshare --mount --propagation private -- "$BASH" "${BASH_SOURCE[0]}" --inside "$dir" "$mode" "$jobs" "$@"
    local status=$?
    echo "chroot-check: the command ended with status $status after $(seconds_since "$start") s"
    return "$status"
}

if [[ "${1:-}" == --inside ]]; then
    shift
    run_inside "$@"
    exit
fi
main "$@"
