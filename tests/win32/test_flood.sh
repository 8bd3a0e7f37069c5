#!/usr/bin/env bash
# A flood past the limit of a stream: the pane holds the first MiB and ends saying what was
# left out, and the status line says so.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

start_kelpra FAKE_UPX_FLOOD=3000000
menu c v
expect_text StatusBar1 " upxの出力の一部を省略しました。" 30
LEFT_OUT="（upxの出力の残り 1,951,424 バイトを省略しました）"
expect_like "text Memo1" ">upx -V?r?n?r?nxxxx*xxxx?r?n$LEFT_OUT" 30
ask "text Memo1"
xs=${REPLY//[^x]/}
((${#xs} == 1048576 + 2)) || fail "the pane holds $((${#xs} - 2)) of the flood's first 1048576 bytes"
exit_kelpra
echo "PASS"
