# Exit while the packer runs: the program ends at once with exit code 0 and leaves the
# packer running; the packer is neither waited for nor stopped.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The packer outlasts the program by far, so that an end that waited for it shows, also on
# a busy machine where the program needs a few seconds to end.
start_kelpra FAKE_UPX_SLEEP=7
menu c v
packer_started() { [[ -n "$(packer_pids)" ]]; }
wait_until 5 packer_started || fail "the packer did not start"
packer=$(packer_pids | head -n 1)
E2E_PIDS+=("$packer")
started=$SECONDS

menu f x
wait_exit 5
((SECONDS - started < 6)) || fail "the program ended only after $((SECONDS - started)) s, as late as the packer"
alive "$packer" || fail "the packer (process $packer) was stopped with the program"
# Left to itself, the packer finishes its run.
wait_record "$(lines "$WORK_DIR" -V)"
echo "PASS"
