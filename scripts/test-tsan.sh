#!/usr/bin/env bash
# Builds the tests that run the packer worker (its hand-overs to the UI thread, closing
# during a run) with ThreadSanitizer into build-tsan/ and runs them; any report fails.
# The core's tests run but for the settings file's, which touch the UI thread alone (and
# pour 50 MB through TSan's shadow memory); of the Qt window's, those that run a packer.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j2 --target core_tests qt_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/fixtures/tsan.supp"
build-tsan/tests/core_tests --gtest_brief=1 --gtest_filter='-*Settings*'
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/fixtures/offscreen.json" \
  build-tsan/tests/qt_tests --gtest_brief=1 --gtest_filter='RunTest.*'
