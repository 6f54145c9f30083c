#!/usr/bin/env bash
# Refreshes the README's screenshots in docs/ from the end-to-end scenarios that take them
# (the strip and setup window, both menus, the About window; the strip and setup window of the
# Windows program under Wine, from build/win64/vantrel.exe). Run it on purpose, after a change
# of how the windows look; the normal test run writes its screenshots into build/e2e-shots
# and leaves docs/ alone.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
status=0
E2E_SHOTS="$root/docs" "$root/e2e/run_all.sh" 20-strip 30-menus || status=1
shots="$(mktemp -d /tmp/vt-wine-shots.XXXXXX)"
if E2E_SHOTS="$shots" VANTREL_BIN="$root/build/win64/vantrel.exe" "$root/e2e/wine/run_all.sh" 20-strip; then
    cp "$shots/screenshot.png" "$root/docs/windows-wine.png" || status=1
else
    status=1
fi
rm -rf "$shots"
exit "$status"
