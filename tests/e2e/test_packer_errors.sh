# The packer's error lines, read from the pane as a screen reader reads it: what it writes
# to standard error comes after its output, never mixed into it, even when written
# first; the status line says the packer's error exit status. A packer that writes nothing
# there leaves the pane as it always was.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

pane_now() { /usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
# expect_pane WHEN LINE...: the pane holds these lines and nothing else.
expect_pane()
{
    local when=$1
    shift
    local want
    want=$(lines "$@")
    pane_is() { [[ "$(pane_now)" == "$want" ]]; }
    wait_until 10 pane_is || fail "$when: the pane reads
$(pane_now)
expected:
$want"
}

# The report a packer gives on standard output for two files, one of which it refused.
REPORT=$E2E_DIR/report
lines "        File size         Ratio      Format      Name" \
    "   --------------------   ------   -----------   -----------" \
    "     16384 ->      8192   50.00%    win64/pe     c.exe" \
    "" \
    "Packed 2 files: 1 ok, 1 error." >"$REPORT"
ERROR_A="upx: a.exe: AlreadyPackedException: already packed by UPX"
ERROR_C="upx: c.exe: IOException: file is too small -- skipped"
mv "$APP_DIR/upx" "$APP_DIR/stand-in"
# use_packer [NAME=VALUE...] [-- LINE]: the packer becomes the stand-in with these variables
# added, after writing LINE to standard error before anything else.
use_packer()
{
    local vars=() first=""
    while (($#)) && [[ "$1" != -- ]]; do vars+=("$(printf '%q' "$1")"); shift; done
    (($#)) && first=$2
    {
        echo '#!/bin/sh'
        [[ -n "$first" ]] && printf 'printf "%%s\\n" %q >&2\n' "$first"
        echo "exec env ${vars[*]} $(printf '%q' "$APP_DIR/stand-in") \"\$@\""
    } >"$APP_DIR/upx.new"
    chmod +x "$APP_DIR/upx.new"
    mv "$APP_DIR/upx.new" "$APP_DIR/upx"
}

use_packer FAKE_UPX_STDOUT="$REPORT"
start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
type_text "a.exe c.exe"

note "nothing on standard error: the echo line, a blank line and the output"
run_command c
wait_record "$(lines "$WORK_DIR" -7 a.exe c.exe)"
expect_pane "a run without error lines" ">upx -7 a.exe c.exe" "" "$(cat "$REPORT")"
expect_status "a run without error lines" " " hidden

note "error lines, the first written before any output: after the output, in their order"
use_packer FAKE_UPX_STDOUT="$REPORT" FAKE_UPX_STDERR="$ERROR_C" FAKE_UPX_EXIT=2 -- "$ERROR_A"
run_command c
wait_record "$(lines "$WORK_DIR" -7 a.exe c.exe)"
expect_pane "a run with error lines" ">upx -7 a.exe c.exe" "" "$(cat "$REPORT")" "$ERROR_A" "$ERROR_C"
expect_status "a run with error lines" " upxはエラーで終了しました（終了コード 2）。" showing

note "error lines alone: the lines in the pane, the exit status on the status line"
use_packer FAKE_UPX_STDERR="$ERROR_C" FAKE_UPX_EXIT=2 -- "$ERROR_A"
run_command c
wait_record "$(lines "$WORK_DIR" -7 a.exe c.exe)"
expect_pane "a run with error lines alone" ">upx -7 a.exe c.exe" "" "$ERROR_A" "$ERROR_C"
expect_status "a run with error lines alone" " upxはエラーで終了しました（終了コード 2）。" showing

note "error lines alone with a zero exit status: no output, as the status line says"
use_packer FAKE_UPX_STDERR="$ERROR_C" -- "$ERROR_A"
run_command c
wait_record "$(lines "$WORK_DIR" -7 a.exe c.exe)"
expect_pane "a run with error lines alone" ">upx -7 a.exe c.exe" "" "$ERROR_A" "$ERROR_C"
expect_status "a run with error lines alone, exit 0" " upxの出力を取得できませんでした。" showing

exit_kelpra
echo "PASS"
