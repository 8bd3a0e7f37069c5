#!/usr/bin/env bash
# A system whose ANSI code page is 1252, not 932: the Japanese texts read right all the
# same, and a Japanese name is left out, never sent with '?' in its place.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

note "under the ANSI code page 1252 the Japanese texts read right all the same"
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
expect_text Label1 "ファイル名(&N):"
menu c c
expect_text StatusBar1 " ファイル名を指定してください。"

note "under 1252 a Japanese name is left out, never sent with '?' that matches hello.exe"
touch "$WORK_DIR/hello.exe" "$WORK_DIR/圧縮テスト.exe"  # side by side: ?????.exe would match hello.exe
drop "$WORK_DIR/圧縮テスト.exe"
expect_text StatusBar1 " upxに渡せないファイル名があります。"
expect_text EditFileName1 ""
menu c c
expect_text StatusBar1 " ファイル名を指定してください。"
sleep 0.5
[[ ! -e "$RECORD" ]] || fail "the packer ran: $(cat "$RECORD")"
[[ -e "$WORK_DIR/圧縮テスト.exe" ]] || fail "the chosen file lost its name"
exit_kelpra
echo "PASS"
