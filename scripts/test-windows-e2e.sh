#!/usr/bin/env bash
# kelpra.exe end to end under Wine (tests/win32/e2e.sh): cross-builds the program, the
# stand-in upx.exe and the window probe into BUILD_DIR (default build-windows-tests), and
# runs them on a private virtual X server in the Wine prefix BUILD_DIR/wine. The screenshot
# of the window is left in BUILD_DIR/artifacts.
# Usage: scripts/test-windows-e2e.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows-tests}
scripts/install-deps.sh --windows --tests
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKELPRA_TESTS=ON >/dev/null
fi
cmake --build "$build" --target kelpra fake_upx kelpra_probe
bash tests/win32/e2e.sh "$build/kelpra.exe" "$build/tests-bin" "$build/wine" "$build/artifacts"
