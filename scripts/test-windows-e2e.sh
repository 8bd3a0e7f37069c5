#!/usr/bin/env bash
# kelpra.exe end to end under Wine (tests/win32/test_*.sh, one ctest entry a scenario, under
# the ANSI code pages 932 and 1252): cross-builds the program, the stand-in upx.exe and the
# window probe into build-windows-tests/ (as scripts/test-windows.sh does, sharing its Wine
# prefix) and runs each scenario on a private virtual X server with a window manager. The
# screenshot of the window is left in build-windows-tests/artifacts. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows --tests
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests -j2 --target kelpra fake_upx kelpra_probe
ctest --preset windows-tests -L e2e "$@"
