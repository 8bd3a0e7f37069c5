#!/usr/bin/env bash
# File > upxを中止 under Wine with the stand-in upx.exe, which writes its results the way
# the packer does: stopped once a.exe's result is complete and a.exe removed, the stand-in
# is let finish that step (it renames its result, and with its last file done, its run
# ends by itself); stopped while b.exe's result is still being written, the result is
# removed and b.exe stays as it was, and the pane and the status line say the run was
# stopped.
source "$(dirname "$0")/lib.sh"
win32_init "$@"
READY=$E2E_DIR/ready

# field TEXT: the file-name field holds TEXT alone (ASCII, typed).
field() { keys alt+n ctrl+a BackSpace; xdo type --delay 20 -- "$1"; expect_text EditFileName1 "$1"; }
ready() { [[ -f "$READY" ]]; }
# stop_at NAME STATUS: Compress NAME, and the stop once the stand-in has got to its step;
# the run then ends with STATUS.
stop_at()
{
    rm -f "$READY"
    field "$1"
    menu c c
    wait_until 20 ready || fail "the stand-in never got to its step"
    menu f s
    expect_text StatusBar1 "$2" 20
}
# glob TEXT: a pattern matching TEXT as the probe writes it (a backslash as it is).
glob() { local s; s=$(esc "$1"); printf '%s' "${s//\\/\\\\}"; }
# pane_ends LINE...: the pane's last lines.
pane_ends() { expect_like "text Memo1" "*$(glob "$(printf '\r\n%s' "$@")")" 10; }

printf 'MZ a' >"$WORK_DIR/a.exe"
printf 'MZ b' >"$WORK_DIR/b.exe"

# scenario STEP NAME TEMPORARY BYTES STATUS LINE...: the stand-in stopped after STEP at
# NAME; the run ends with STATUS, the pane ends with the LINEs, NAME holds BYTES and no
# TEMPORARY is left.
scenario()
{
    local step=$1 name=$2 temporary=$3 bytes=$4 status=$5
    shift 5
    start_kelpra FAKE_UPX_PACK="$step" FAKE_UPX_PACK_READY="$(win "$READY")"
    stop_at "$name" "$status"
    pane_ends "$@"
    [[ "$(cat "$WORK_DIR/$name")" == "$bytes" ]] || fail "$name holds '$(cat "$WORK_DIR/$name")'"
    [[ ! -e "$WORK_DIR/$temporary" ]] || fail "$temporary was left"
    exit_kelpra
}

note "stopped with a.exe removed and its result complete: the stand-in finishes it"
scenario 3 a.exe a.upx "packed:MZ a" " " "packing a.exe" "Ultimate Packer stand-in" "arguments: -7 a.exe"

note "stopped while b.exe's result is written: the result removed, b.exe as it was"
scenario 1 b.exe b.upx "MZ b" " upxを中止しました。" "packing b.exe" "作りかけの一時ファイルを削除しました: b.upx" \
    "upxを中止しました。"
echo "PASS"
