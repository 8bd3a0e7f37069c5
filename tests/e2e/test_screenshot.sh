# The window after a compress run, as the README shows it: saved beside the built program
# as screenshot-linux.png (docs/screenshot-linux.png is a copy of it).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
SHOT=$(cd "$(dirname "$1")" && pwd)/screenshot-linux.png

cat >"$E2E_DIR/report" <<'REPORT'
Ultimate Packer stand-in

        File size         Ratio      Format      Name
   --------------------   ------   -----------   -----------
    897024 ->    359424   40.07%   linux/amd64   hello

Packed 1 file.
REPORT
export FAKE_UPX_STDOUT=$E2E_DIR/report
touch "$WORK_DIR/hello"

start_kelpra
type_text hello
keys alt+l Right Right
run_command c
wait_record "$(lines "$WORK_DIR" -9 hello)"
screenshot "$WINDOW" "$SHOT"
exit_kelpra
echo "PASS"
