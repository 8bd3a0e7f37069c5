# Exit while the packer is writing: once the program is gone nobody reads the packer's
# output any more; its writes then fail, as on Windows, and it goes on to its end
# instead of being ended by SIGPIPE halfway through its run.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

END=$E2E_DIR/end
start_kelpra FAKE_UPX_TRICKLE=40 FAKE_UPX_END="$END"
menu c v
packer_started() { [[ -n "$(packer_pids)" ]]; }
wait_until 5 packer_started || fail "the packer did not start"
E2E_PIDS+=("$(packer_pids | head -n 1)")

menu f x
wait_exit 3
packer_ended() { [[ -f "$END" && $(wc -l <"$END") -ge 2 ]]; }
wait_until 15 packer_ended || fail "the packer did not reach its end after the program had gone"
[[ "$(sed -n 1p "$END")" == end ]] || fail "unexpected end record: $(cat "$END")"
# A write fails only when no reader is left: the packer wrote after the window had gone.
(($(sed -n 2p "$END") > 0)) || fail "every write of the packer was read; the program did not go first"
echo "PASS"
