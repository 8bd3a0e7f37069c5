#!/usr/bin/env bash
# kelpra.exe end to end under Wine (tests/win32/e2e.sh): cross-builds the program, the
# stand-in upx.exe and the window probe into build-windows-tests/ (as scripts/test-windows.sh
# does, sharing its Wine prefix) and runs them on a private virtual X server with a window
# manager. The screenshot of the window is left in build-windows-tests/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows --tests
build=build-windows-tests  # where its preset builds
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests -j2 --target kelpra fake_upx kelpra_probe
status=0
bash tests/win32/e2e.sh "$build/kelpra.exe" "$build/tests-bin" "$build" "$build/artifacts" || status=$?
if ((status == 0)); then echo "windows-e2e: 1 passed, 0 failed"; else echo "windows-e2e: 0 passed, 1 failed"; fi
exit "$status"
