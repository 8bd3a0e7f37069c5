#!/usr/bin/env bash
# The window as the README shows it, after compressing hello.exe, left as
# ARTIFACTS_DIR/screenshot-windows.png; then Exit with a settings file that cannot be
# written: one error box as the program ends.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

cat >"$E2E_DIR/report" <<'REPORT'
Ultimate Packer stand-in

        File size         Ratio      Format      Name
   --------------------   ------   -----------   -----------
    897024 ->    359424   40.07%    win64/pe     hello.exe

Packed 1 file.
REPORT
touch "$WORK_DIR/hello.exe"
start_kelpra FAKE_UPX_STDOUT="$(win "$E2E_DIR/report")"  # no settings: the design size
xdo type --delay 20 hello.exe
keys alt+l Home End Left
menu c c
expect_record "$W" -9 hello.exe
expect_text Memo1 ">upx -9 hello.exe"$'\r\n\r\n'"$(sed 's/$/\r/' "$E2E_DIR/report" | head -c -2)" 10
screenshot "$WINDOW" "$ARTIFACTS/screenshot-windows.png"

note "a settings file that cannot be written: one error box as the program ends"
exit_with_unwritable_settings
echo "PASS"
