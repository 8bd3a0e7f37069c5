#!/usr/bin/env bash
# The open dialog: a name typed into it and Enter fill the field, and the dialog's folder
# is the packer's working directory from then on.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

start_kelpra
note "the open dialog: a typed name, Enter"
ask "point ButtonBrowse"
xdo mousemove $REPLY click 1
expect_like other "#32770|開く|*" 10
dialog=$(xdo search --sync --onlyvisible --name '^開く$' | head -n 1)
await_focus "$dialog"
xdo type --delay 20 'sub dir\x.exe'
keys Return
expect other none
expect_text EditFileName1 "\"$W\\sub dir\\x.exe\""

note "the dialog's folder is the packer's working directory from now on"
keys alt+n ctrl+a BackSpace
menu c t
wait_until 10 test -f "$RECORD" || fail "the packer did not run"
sleep 0.5
[[ "$(record_lines)" == "$(lines "$W\\sub dir" -t x.exe y.dll)" ||
   "$(record_lines)" == "$(lines "$W\\sub dir" -t y.dll x.exe)" ]] || fail "-t: $(record_lines)"
rm -f "$RECORD"
expect_text StatusBar1 " "
exit_kelpra
echo "PASS"
