#!/usr/bin/env bash
# What a screen reader hears: a refusal, the start of a run and its end, each from an
# object of its own whose name holds its words, read after the run when the status line
# says something else. No Windows screen reader runs under Wine: this shows the events the
# window raises and the words they carry, not that a reader speaks them.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

# expect_heard TEXT...: the window announced these texts, in this order, since the last
# look (each read only now).
expect_heard()
{
    local want
    want=$(IFS='|'; printf '%s' "$*")
    local got=""
    heard_all() {
        ask heard
        got+=${got:+${REPLY:+|}}$REPLY
        [[ "$got" == "$want" ]]
    }
    wait_until 5 heard_all || fail "heard '$got', expected '$want'"
}

start_kelpra
ask heard
note "a refusal"
menu c c
expect_text StatusBar1 " ファイル名を指定してください。"
expect_heard "ファイル名を指定してください。"
note "a run that ends well: its start and its end, though the line is blank by then"
xdo type --delay 20 'a.exe'
menu c t
expect_record "$W" -t a.exe
expect_text StatusBar1 " " 10
expect_heard "upxの実行中..." "upxの実行が終わりました。"
exit_kelpra

note "a run that ends with an error: its start and how it ended"
start_kelpra FAKE_UPX_EXIT=2
ask heard
xdo type --delay 20 'a.exe'
menu c t
expect_text StatusBar1 " upxはエラーで終了しました（終了コード 2）。" 10
expect_heard "upxの実行中..." "upxはエラーで終了しました（終了コード 2）。"
menu c t
expect_heard "upxの実行中..." "upxはエラーで終了しました（終了コード 2）。"
exit_kelpra
echo "PASS"
