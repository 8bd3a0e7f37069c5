#!/usr/bin/env bash
# Installs what is missing, builds Kelpra and its tests (with AddressSanitizer) into
# build-tests/ and runs every test: the rules, the platform layer, the window headless
# and the whole program on a virtual X server; then the Windows build's tests under Wine,
# and kelpra.exe end to end under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake --preset tests >/dev/null
cmake --build --preset tests
ctest --preset tests "$@"
scripts/test-fuzz.sh
scripts/test-tsan.sh
scripts/test-windows.sh
scripts/test-windows-e2e.sh
