# The "..." button's open dialog: a cancel changes nothing; a confirmed choice puts the
# quoted full path into the file-name field and moves the packer's folder to the
# chosen file's folder.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

CHOSEN_DIR="$E2E_DIR/my 日本 dir"
mkdir "$CHOSEN_DIR"
touch "$CHOSEN_DIR/prog.exe"

# Windows of the program besides the main window: the dialog and its completion list.
other_windows() { xdo search --onlyvisible --pid "$KELPRA_PID" | grep -v -x "$WINDOW"; }
dialog_open() { [[ -n "$(other_windows)" ]]; }
dialog_closed() { [[ -z "$(other_windows)" ]]; }

# open_dialog: from the file-name field, Tab to the "..." button and press it.
open_dialog()
{
    keys alt+n Tab space
    wait_until 5 dialog_open || fail "no dialog opened from the \"...\" button"
    local dialog title
    dialog=$(other_windows | head -n 1)
    # The program gives it no title of its own.
    title=$(xdo getwindowname "$dialog")
    [[ -z "$title" || "$title" == Open ]] || fail "the dialog is titled '$title'"
    focus_window "$dialog"
}

# close_dialog KEY: presses KEY until the dialog is gone (a first press may only close
# the completion list), then gives the main window the focus back: with no window
# manager, nobody else does.
close_dialog()
{
    local try
    for try in 1 2 3; do
        keys "$1"
        wait_until 2 dialog_closed && break
    done
    dialog_closed || fail "the dialog did not close on $1"
    focus_window "$WINDOW"
}

start_kelpra
type_text keep.exe

note "cancelled: field and folder stay"
open_dialog
type_text "$CHOSEN_DIR/prog.exe"
close_dialog Escape
run_command t
wait_record "$(lines "$WORK_DIR" -t keep.exe)"

note "confirmed: the field holds the quoted path, the packer runs in its folder"
open_dialog
type_text "$CHOSEN_DIR/prog.exe"
close_dialog Return
run_command t
wait_record "$(lines "$CHOSEN_DIR" -t "$CHOSEN_DIR/prog.exe")"

note "an empty field now tests that folder's entries"
keys alt+n ctrl+a BackSpace
run_command t
wait_record "$(lines "$CHOSEN_DIR" -t prog.exe)"

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
