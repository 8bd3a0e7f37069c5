#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows tests (mingw-w64) into
# build-windows-tests/ and runs them under Wine, headless: the rules, the platform layer
# (processes, pipes, the settings file, paths in any characters) and the window's behaviour against a
# fake view, with the stand-in packer upx.exe. Fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows --tests
build=build-windows-tests  # where its preset builds
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests -j2 --target fake_upx rules_tests platform_tests core_tests

source scripts/wine-env.sh
unset DISPLAY  # no test here opens a window
wine_env_setup "$build"
trap wine_env_stop EXIT
# Process ids repeat from one Wine run to the next: nothing left from an earlier run may
# stand in a test's way.
rm -rf "$WINEPREFIX"/drive_c/users/*/Temp/kelpra-*

passed=0 failed=0 status=0
for program in rules_tests platform_tests core_tests; do
  echo "== $program.exe (Wine)"
  log="$build/$program.log"
  rc=0
  wine_env_run "$build/tests-bin/$program.exe" --gtest_brief=1 >"$log" 2>&1 || rc=$?
  cat "$log"
  echo
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
  passed=$((passed + ${n:-0}))
  n=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*, listed below:.*/\1/p' "$log")
  failed=$((failed + ${n:-0}))
  if ((rc != 0)); then
    status=1
    # A crash leaves no count of its own.
    [[ -n "$n" ]] || failed=$((failed + 1))
  fi
done
echo "windows: $passed passed, $failed failed"
exit "$status"
