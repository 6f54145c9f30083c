#!/usr/bin/env bash
# Refreshes the README's screenshots in docs/ from the end-to-end scenarios that take them
# (the strip and setup window, both menus, the About window). Run it on purpose, after a
# change of how the windows look; the normal test run writes its screenshots into
# build/e2e-shots and leaves docs/ alone.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
E2E_SHOTS="$root/docs" exec "$root/e2e/run_all.sh" 20-strip 30-menus
