#!/usr/bin/env bash
# A start with saved settings and a slow packer: the settings as loaded (any case, numbers
# in hex, other sections kept), append mode, one run at a time, a Shift-close that saves
# and keeps the window, and Exit during a run ending the program at once.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

printf '[Other]\r\nkept=yes\r\n[main]\r\nleft=0x12C\r\nTop=$C8\r\nHeight=450\r\nWidth=600\r\nEditFileNameAdd=2\r\n' >"$INI"
start_kelpra FAKE_UPX_SLEEP=4 FAKE_UPX_END="$(win "$PACKER_END")"
note "the settings as loaded"
expect bounds "300 200 600 450"
ask client
client_width=${REPLY%% *}
expect "rect EditFileName1" "96 8 $((client_width - 132)) 20"
expect "rect ButtonBrowse" "$((client_width - 28)) 8 20 20"

note "append mode: a drop adds to the field"
xdo type --delay 20 a.exe
drop "$WORK_DIR/my file.exe"
expect_text EditFileName1 "a.exe \"$W\\my file.exe\""

note "one run at a time"
menu c v
expect_text StatusBar1 " upxの実行中..."
expect_text Memo1 ">upx -V"$'\r\n'
keys alt+l
menu c t  # the Command menu is disabled: nothing starts
keys Escape Escape
expect_text Memo1 "$(pane "upx -V" " -V")" 10
expect_text StatusBar1 " "
expect_record "$W" -V
rm -f "$PACKER_END"

note "Shift held: closing saves the settings and keeps the window"
keys shift+alt+F4
wait_until 5 grep -qi 'Left=300' "$INI" || fail "no save on a Shift-close: $(cat "$INI")"
[[ "$(tr -d '\r' <"$INI")" == "$(lines "[Other]" "kept=yes" "[main]" "left=300" "Top=200" \
    "Height=450" "Width=600" "EditFileNameAdd=1")" ]] || fail "settings after a Shift-close: $(cat "$INI")"
sleep 0.5
kill -0 "$KELPRA_PID" 2>/dev/null || fail "the window closed despite Shift"
ask find
[[ "$REPLY" == ok ]] || fail "the window is gone after a Shift-close"

note "closing during a run ends the program at once; the packer goes on to its end"
await_focus "$WINDOW"
menu c v
expect_text StatusBar1 " upxの実行中..."
closed_at=$(date +%s%N)
menu f x
wait_exit 3
note "ended $((($(date +%s%N) - closed_at) / 1000000)) ms after Exit"
[[ ! -e "$PACKER_END" ]] || fail "the program waited for the packer"
wait_until 8 test -s "$PACKER_END" || fail "the packer did not run to its end"
rm -f "$RECORD"
grep -q 'Height=450' "$INI" || fail "no save on Exit: $(cat "$INI")"
echo "PASS"
