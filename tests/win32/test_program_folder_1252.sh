#!/usr/bin/env bash
# Started under the ANSI code page 1252 from a program folder that code page cannot name
# (ソフト表): the packer runs, the error box names the settings file right, and the
# settings are saved there.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

note "started from a folder named ソフト表 under 1252: the packer runs, the error box reads right"
MAIN_APP_DIR=$APP_DIR
APP_DIR=$E2E_DIR/ソフト表
INI=$APP_DIR/kelpra.INI
mkdir "$APP_DIR"
cp "$MAIN_APP_DIR/kelpra.exe" "$MAIN_APP_DIR/upx.exe" "$APP_DIR/"
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
run v "upx -V" -V
exit_with_unwritable_settings

note "and saves its settings there"
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
xdo windowmove "$WINDOW" 150 110
wait_until 5 moved || fail "the window did not move"
ask bounds
read -r left top width height <<<"$REPLY"
exit_kelpra
expect_saved_bounds "$left" "$top" "$width" "$height"
echo "PASS"
