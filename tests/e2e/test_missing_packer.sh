# No packer beside the program: a command fails without harm, the Command menu comes
# back, and the program still ends normally.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

rm "$APP_DIR/upx"
start_kelpra
run_command v
# The About box opens only once the keys before it have been handled, so the failed
# run has begun by then; its worker ends after the window has taken the failure.
keys alt+h a
wait_other_window "About box after a command with no packer"
close_other_windows Return
wait_until 5 worker_done || fail "the run with no packer did not end"
alive "$KELPRA_PID" || fail "the program ended after a command with no packer"

note "with the packer back, the next command runs"
cp "$2/fake-upx" "$APP_DIR/upx"
chmod +x "$APP_DIR/upx"
run_command v
wait_record "$(lines "$WORK_DIR" -V)"

exit_kelpra
echo "PASS"
