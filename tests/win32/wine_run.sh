#!/usr/bin/env bash
# Runs one Windows test program under Wine, headless, for ctest (the cross-built tree's
# emulator): the Wine prefix of WINE_FOLDER set up (scripts/wine-env.sh), the program run,
# its server ended. Exits with the program's exit code.
# Usage: tests/win32/wine_run.sh WINE_FOLDER PROGRAM [ARG...]
set -u
source "$(dirname "$0")/../../scripts/wine-env.sh"
(($# >= 2)) || { echo "usage: $0 WINE_FOLDER PROGRAM [ARG...]" >&2; exit 2; }
folder=$1
shift
unset DISPLAY  # no test program opens a window
wine_env_setup "$folder" || { echo "no Wine prefix in $folder" >&2; exit 1; }
trap wine_env_stop EXIT
# Process ids repeat from one Wine run to the next: nothing left from an earlier run may
# stand in a test's way.
rm -rf "$WINEPREFIX"/drive_c/users/*/Temp/kelpra-*
wine_env_run "$@"
