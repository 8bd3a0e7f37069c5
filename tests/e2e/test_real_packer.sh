# The end of a run with the real packer (UPX 4), read as a screen reader reads the window:
# a Test of a file that is not packed ends with the packer's error exit status; Help
# shows the help text to its last line; a List of 120 packed files reaches its total; a
# flood past the limit of a stream ends the pane with the line saying what was left out;
# with no packer the pane names the file it tried to start.
# The packer is taken from $KELPRA_PACKER_DIR, else ../shared/packer beside the sources.
source "$(dirname "$0")/lib.sh"
real_packer upx
REAL_UPX=$REAL_PACKER
with_accessibility_bus "$@"
e2e_init "$@"

pane_now() { /usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
last_line() { /usr/bin/python3 "$ATSPI" last "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
# expect_last_line WHEN LINE: waits for the pane's last line to be LINE.
expect_last_line()
{
    local when=$1 want=$2
    last_is() { [[ "$(last_line)" == "$want" ]]; }
    wait_until 20 last_is || fail "$when: the pane ends with '$(last_line)', expected '$want'; $(tail -n 3 "$E2E_DIR/atspi.err")"
}
# run_to_end KEY: chooses Command > KEY and waits for the run's worker to end.
run_to_end()
{
    run_command "$1"
    wait_until 60 worker_done || fail "the run of Command > $1 did not end"
}

mv "$APP_DIR/upx" "$APP_DIR/stand-in"
cp "$REAL_UPX" "$APP_DIR/upx"
# 120 packed programs, the only files where the program starts: one packed, the rest copies.
"$REAL_UPX" -q -o "$WORK_DIR/p001.exe" /bin/ls >/dev/null || fail "the packer could not pack /bin/ls"
for i in $(seq 2 120); do cp "$WORK_DIR/p001.exe" "$WORK_DIR/p$(printf %03d "$i").exe"; done

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

note "List with an empty field: all 120 files and their total"
run_to_end l
expect_last_line "List of 120 packed files" "$("$REAL_UPX" -l "$WORK_DIR"/*.exe | tail -n 1)"
[[ "$(last_line)" == *"[ 120 files ]" ]] || fail "no total of 120 files"
expect_status "List of packed files" " " hidden

note "Help: the help text to its last line"
run_to_end h
expect_last_line "Help" "$("$REAL_UPX" -h | tail -n 1)"
[[ "$(pane_now | sed -n 3,\$p)" == "$("$REAL_UPX" -h)" ]] || fail "Help does not show the whole help text"
expect_status "Help" " " hidden

note "Test of a file that is not packed: the error line and the exit status"
cp /bin/ls "$WORK_DIR/plain"
type_text "plain"
run_to_end t
expect_last_line "Test of a file that is not packed" "upx: plain: NotPackedException: not packed by UPX"
expect_status "Test of a file that is not packed" " upxはエラーで終了しました（終了コード 2）。" showing

note "a flood past the limit: the pane ends saying what was left out"
printf '#!/bin/sh\nFAKE_UPX_FLOOD=3000000 exec "%s" "$@"\n' "$APP_DIR/stand-in" >"$APP_DIR/upx"
run_to_end v
expect_last_line "a flood of 3,000,000 bytes" "（upxの出力の残り 1,951,424 バイトを省略しました）"
expect_status "a flood" " upxの出力の一部を省略しました。" showing

note "no packer: the pane names the file it tried to start"
rm "$APP_DIR/upx"
run_to_end v
[[ "$(pane_now)" == "$(lines ">upx -V" "" "$APP_DIR/upx: No such file or directory")" ]] ||
    fail "with no packer the pane reads '$(pane_now | paste -sd '|')'"
expect_status "no packer" " upxの起動に失敗しました。" showing

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
