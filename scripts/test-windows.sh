#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows tests (mingw-w64) into
# build-windows-tests/ and runs them through ctest under Wine, headless (tests/win32/wine_run.sh):
# the rules, the platform layer (processes, pipes, the settings file, paths in any
# characters) and the window's behaviour against a fake view, with the stand-in packer
# upx.exe. Fails when any test fails. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows --tests
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests -j2 --target fake_upx rules_tests platform_tests core_tests
ctest --preset windows-tests -LE e2e "$@"
