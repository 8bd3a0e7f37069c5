# The window after a compress run, as the README shows it: saved beside the built program
# as screenshot-linux.png (docs/screenshot-linux.png is a copy of it).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v import >/dev/null || fail "import is missing (scripts/install-deps.sh --tests)"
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
rm -f "$SHOT"
import -window "$WINDOW" "$SHOT" || fail "import could not take the screenshot"
read -r width height <<<"$(geometry "$WINDOW" | cut -d' ' -f3-)"
got=$(identify -format '%w %h %k' "$SHOT") || fail "no picture at $SHOT"
# A picture of the whole window, and not one of a single colour.
[[ "${got% *}" == "$width $height" ]] || fail "screenshot is ${got% *}, the window $width $height"
((${got##* } > 16)) || fail "screenshot has ${got##* } colours: an empty window?"
menu f x
wait_kelpra_exit 10
expect_clean_exit
note "screenshot at $SHOT"
echo "PASS"
