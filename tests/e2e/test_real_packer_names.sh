# The real packer beside the program: every name a wildcard gives it is a file the user
# meant, never an option; the slider's 7 packs at level 7; a field of blanks starts
# nothing. The pane is read as a screen reader reads it.
source "$(dirname "$0")/lib.sh"
real_packer upx
with_accessibility_bus "$@"
e2e_init "$@"
cp "$REAL_PACKER" "$APP_DIR/upx"
UPX=$APP_DIR/upx

pane_now() { /usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
# wait_pane WHEN ECHO LAST: waits for the pane to start with ">ECHO" and to hold the line
# LAST, which the packer prints at the end of its report.
wait_pane()
{
    local when=$1 echo=$2 last=$3
    pane_done() {
        local pane
        pane=$(pane_now)
        [[ "$(head -n 1 <<<"$pane")" == ">$echo" ]] && grep -qxF -- "$last" <<<"$pane"
    }
    wait_until 60 pane_done || fail "$when: the pane reads
$(pane_now)"
    wait_until 10 worker_done || fail "$when: the run did not end"
}
# field TEXT: the file-name field holds TEXT alone.
field() { keys alt+n ctrl+a BackSpace; [[ -z "$1" ]] || type_text "$1"; }

# Two packed programs and, beside them, a file whose name reads as the option -d.
cp /bin/ls "$WORK_DIR/a"
cp /bin/ls "$WORK_DIR/b"
"$UPX" -q -q "$WORK_DIR/a" "$WORK_DIR/b" >/dev/null || fail "the packer could not pack the fixtures"
: >"$WORK_DIR/-d"
sum_before=$(cd "$WORK_DIR" && sha256sum a b)

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

note "* and Compress beside a file named -d: the packed files stay packed, byte for byte"
field "*"
run_command c
wait_pane "compress *" "upx -7 *" "upx: ./-d: IOException: empty file -- skipped"
[[ "$(cd "$WORK_DIR" && sha256sum a b)" == "$sum_before" ]] || fail "the packed files changed"
grep -q "Unpacked" <<<"$(pane_now)" && fail "the packer unpacked: $(pane_now)"

note "Test of *.* (empty field) beside -x.y tests every file"
rm "$WORK_DIR/-d"
echo x >"$WORK_DIR/-x.y"
field ""
run_command t
wait_pane "test *.*" "upx -t *.*" "Tested 2 files."
pane=$(pane_now)
for line in "testing a [OK]" "testing b [OK]" "upx: ./-x.y: IOException: file is too small -- skipped"; do
    grep -qxF -- "$line" <<<"$pane" || fail "test *.*: no line '$line' in the pane:
$pane"
done
grep -qi "usage\|invalid option" <<<"$pane" && fail "test *.*: the packer took a name for an option:
$pane"

note "the slider at 7 packs at level 7, not at the packer's default for the file's size"
cp /bin/ls "$WORK_DIR/c"
"$UPX" -q -q -7 -o "$E2E_DIR/level7" /bin/ls >/dev/null
"$UPX" -q -q -o "$E2E_DIR/default" /bin/ls >/dev/null
[[ "$(stat -c %s "$E2E_DIR/level7")" != "$(stat -c %s "$E2E_DIR/default")" ]] ||
    fail "the packer's default gives the size of -7 for this file: the test cannot tell them apart"
field "c"
run_command c
wait_pane "compress c at 7" "upx -7 c" "Packed 1 file."
[[ "$(stat -c %s "$WORK_DIR/c")" == "$(stat -c %s "$E2E_DIR/level7")" ]] ||
    fail "c packed to $(stat -c %s "$WORK_DIR/c") bytes, -7 gives $(stat -c %s "$E2E_DIR/level7")"

note "a field of blanks names nothing: Compress is refused, and nothing starts"
pane=$(pane_now)
field "   "
THREADS_BEFORE=$(thread_count)
menu c c
expect_status "compress with blanks" " ファイル名を指定してください。" showing
sleep 1
[[ "$(pane_now)" == "$pane" ]] || fail "the pane changed: $(pane_now)"
(($(thread_count) <= THREADS_BEFORE)) || fail "a run was started"

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
