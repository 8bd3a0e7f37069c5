# Stopping a long run of the real packer (UPX 4) from the File menu: a small program is
# packed first, then a large one at "best"; the stop comes while the packer writes the
# large one's temporary file. After it, the small one is fully packed, the large one is as
# it was, no temporary file is left, the user's own file of the temporary name is
# untouched (the packer then takes the next name, ".000"), and the pane and the status
# line say that the run was stopped. A large program: the largest of a few that come with
# the build tools (ctest, cmake, gdb), so that packing it at "best" takes long.
source "$(dirname "$0")/lib.sh"
real_packer upx
REAL_UPX=$REAL_PACKER
with_accessibility_bus "$@"
e2e_init "$@"

BIG_SOURCE=""
for candidate in /usr/bin/gdb /usr/bin/ctest /usr/bin/cmake; do
    [[ -f "$candidate" ]] && BIG_SOURCE=$candidate && break
done
[[ -n "$BIG_SOURCE" ]] || skip "no large program to pack (gdb, ctest or cmake)"

pane_now() { /usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
last_line() { pane_now | tail -n 1; }

cp "$REAL_UPX" "$APP_DIR/upx"
cp /bin/ls "$WORK_DIR/small"
cp "$BIG_SOURCE" "$WORK_DIR/big"

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
type_text "small big"
keys alt+l End  # best

# stop_while_writing TEMPORARY: Compress, and the stop once the packer is writing the large
# program's result to TEMPORARY; waits for the run's end.
stop_while_writing()
{
    local temporary=$1
    run_command c
    writing() { [[ -s "$WORK_DIR/$temporary" ]]; }
    wait_until 60 writing || fail "the packer never wrote $temporary"
    "$REAL_UPX" -t "$WORK_DIR/small" >/dev/null 2>&1 || fail "small was not packed before big was begun"
    menu f s
    wait_until 20 worker_done || fail "the run did not end after the stop"
    [[ -z "$(packer_pids)" ]] || fail "the packer outlived the stop"
}

# expect_after_stop TEMPORARY OTHERS: the large program whole, no TEMPORARY left, nothing
# in the folder but the two programs and OTHERS, the pane and the status saying so.
expect_after_stop()
{
    local temporary=$1 others=$2
    cmp -s "$BIG_SOURCE" "$WORK_DIR/big" || fail "the large program is not as it was"
    [[ ! -e "$WORK_DIR/$temporary" ]] || fail "$temporary was left"
    [[ "$(cd "$WORK_DIR" && ls -A | paste -sd ' ')" == "$(printf '%s\n' big small $others | sort | paste -sd ' ')" ]] ||
        fail "the folder holds $(cd "$WORK_DIR" && ls -A | paste -sd ' ')"
    [[ "$(pane_now | tail -n 3)" == "$(lines "作りかけの一時ファイルを削除しました: $temporary" "圧縮済みです: small" \
        "upxを中止しました。")" ]] || fail "the pane ends '$(pane_now | tail -n 3 | paste -sd '|')'"
    [[ "$(pane_now | head -n 1)" == ">upx --best small big" ]] || fail "the pane begins '$(pane_now | head -n 1)'"
    expect_status "the stop" " upxを中止しました。" showing
}

note "stopped while the large program's result is written: the result removed"
stop_while_writing big.upx
expect_after_stop big.upx ""

note "the same with big.upx the user's own: the packer's big.000 removed, big.upx kept"
cp /bin/ls "$WORK_DIR/small"
printf 'mine\n' >"$WORK_DIR/big.upx"
stop_while_writing big.000
expect_after_stop big.000 big.upx
[[ "$(cat "$WORK_DIR/big.upx")" == mine ]] || fail "the user's big.upx was changed"

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
