#!/usr/bin/env bash
# Stopping a long run of the real upx.exe under Wine: two small programs are packed first
# (one of them named twice, in another letter case), then a large one at "best" (Wine's
# own winecfg.exe); the stop comes once the packer has made the large one's temporary
# file. After it, the small ones are packed, the large one is as it was, no temporary file
# is left, a big.upx of the user's is untouched (the packer then takes big.000), no packer
# is left running, and the pane names the result removed and each file packed (once,
# whatever the letter case of its names), and it and the status line say that the run was
# stopped.
source "$(dirname "$0")/lib.sh"
real_packer upx.exe
BIG_SOURCE=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/winecfg.exe
[[ -f "$BIG_SOURCE" ]] || skip "no $BIG_SOURCE to pack"
win32_init "$@"
cp "$REAL_PACKER" "$APP_DIR/upx.exe"
rm -rf "$WORK_DIR"/*

# field TEXT: the file-name field holds TEXT alone (ASCII, typed).
field() { keys alt+n ctrl+a BackSpace; xdo type --delay 20 -- "$1"; expect_text EditFileName1 "$1"; }
# glob TEXT: a pattern matching TEXT as the probe writes it (a backslash as it is).
glob() { local s; s=$(esc "$1"); printf '%s' "${s//\\/\\\\}"; }
packers() { ps -eo args= | grep -c '[\\/]upx\.exe'; }
no_packer() { (($(packers) == 0)); }

# stop_while_writing TEMPORARY OTHERS: Compress at best, the stop once TEMPORARY is there;
# then the folder holds the two programs and OTHERS, the large one as it was.
stop_while_writing()
{
    local temporary=$1 others=$2
    cp "$BIN_DIR/upx.exe" "$WORK_DIR/small.exe"  # the stand-in: a program of the right format
    cp "$BIN_DIR/upx.exe" "$WORK_DIR/two.exe"
    cp "$BIG_SOURCE" "$WORK_DIR/big.exe"
    menu c c
    there() { [[ -e "$WORK_DIR/$temporary" ]]; }
    wait_until 60 there || fail "the packer never made $temporary"
    menu f s
    expect_text StatusBar1 " upxを中止しました。" 30
    wait_until 10 no_packer || fail "a packer outlived the stop"
    cmp -s "$BIG_SOURCE" "$WORK_DIR/big.exe" || fail "big.exe is not as it was"
    cmp -s "$BIN_DIR/upx.exe" "$WORK_DIR/small.exe" && fail "small.exe was not packed"
    cmp -s "$BIN_DIR/upx.exe" "$WORK_DIR/two.exe" && fail "two.exe was not packed"
    [[ "$(cd "$WORK_DIR" && ls -A | paste -sd ' ')" == "$(printf '%s\n' big.exe small.exe two.exe $others | sort | paste -sd ' ')" ]] ||
        fail "the folder holds $(cd "$WORK_DIR" && ls -A | paste -sd ' ')"
    expect_like "text Memo1" "$(glob $'>upx --best small.exe two.exe SMALL.EXE big.exe\r\n')*$(glob "$(printf '\r\n%s' \
        "作りかけの一時ファイルを削除しました: $temporary" "圧縮済みです: small.exe" "圧縮済みです: two.exe" \
        "upxを中止しました。")")" 10
}

start_kelpra
field "small.exe two.exe SMALL.EXE big.exe"
keys alt+l End  # best

note "stopped while big.exe's result is made: the result removed"
stop_while_writing big.upx ""

note "the same with big.upx the user's own: the packer's big.000 removed, big.upx kept"
printf 'mine' >"$WORK_DIR/big.upx"
stop_while_writing big.000 big.upx
[[ "$(cat "$WORK_DIR/big.upx")" == mine ]] || fail "the user's big.upx was changed"
exit_kelpra
echo "PASS"
