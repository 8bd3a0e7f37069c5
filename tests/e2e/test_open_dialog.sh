# The "..." button's open dialog: a cancel changes nothing; a confirmed choice puts the
# quoted full path into the file-name field and moves the packer's folder to the
# chosen file's folder.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

CHOSEN_DIR="$E2E_DIR/my 日本 dir"
mkdir "$CHOSEN_DIR"
touch "$CHOSEN_DIR/prog.exe"

# open_dialog: from the file-name field, Tab to the "..." button and press it.
open_dialog()
{
    keys alt+n Tab space
    wait_other_window 'dialog from the "..." button'
    # The program gives it no title of its own.
    local title
    title=$(xdo getwindowname "$OTHER_WINDOW")
    [[ -z "$title" || "$title" == Open ]] || fail "the dialog is titled '$title'"
}

start_kelpra
type_text keep.exe

note "cancelled: field and folder stay"
open_dialog
type_text "$CHOSEN_DIR/prog.exe"
close_other_windows Escape
run_command t
wait_record "$(lines "$WORK_DIR" -t keep.exe)"

note "confirmed: the field holds the quoted path, the packer runs in its folder"
open_dialog
type_text "$CHOSEN_DIR/prog.exe"
close_other_windows Return
run_command t
wait_record "$(lines "$CHOSEN_DIR" -t "$CHOSEN_DIR/prog.exe")"

note "an empty field now tests that folder's entries"
keys alt+n ctrl+a BackSpace
run_command t
wait_record "$(lines "$CHOSEN_DIR" -t prog.exe)"

exit_kelpra
echo "PASS"
