# The program in a folder whose name holds a blank and Japanese characters, under a
# name of its own: the packer beside it runs, and the settings file follows its name.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

relocate_program "my 日本 app" Kelpra.bin
# Where a path cut at its blank would lead.
printf '#!/bin/sh\necho "cut path: $0" >>"%s"\n' "$RECORD" >"$E2E_DIR/my"
chmod +x "$E2E_DIR/my"
# A settings file under the usual name is not this program's.
lines "[Main]" "Left=10" "Top=10" >"$APP_DIR/kelpra.INI"

start_kelpra
expect_geometry "no settings of its own" "245 131 536 $(geometry "$WINDOW" | cut -d' ' -f4)"
run_command v
wait_record "$(lines "$WORK_DIR" -V)"

exit_kelpra
[[ -f "$INI" ]] || fail "no settings file $INI; the folder holds: $(ls "$APP_DIR")"
grep -q '^Left=245$' "$INI" || fail "settings file $INI:
$(cat "$INI")"
[[ "$(cat "$APP_DIR/kelpra.INI")" == "$(lines "[Main]" "Left=10" "Top=10")" ]] ||
    fail "the settings file of another name was changed"
echo "PASS"
