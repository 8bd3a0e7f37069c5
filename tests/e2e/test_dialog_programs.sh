# The "..." button's open dialog opens on its filter for programs, and on Linux that lists
# the programs as Linux has them (no extension, the permission to run) beside the .exe and
# .dll files in any case, and the folders; no other file. A program without extension is
# chosen there with keys and reaches the packer. The dialog is read as a screen reader
# reads it.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

(cd "$WORK_DIR" && mkdir sub && touch tool run.sh app.exe LIB.DLL notes.txt readme &&
    chmod +x tool run.sh)
listed=(LIB.DLL app.exe run.sh sub tool)

# dialog_rows: the dialog's file view into ROWS, top to bottom, each name after "+" if it
# is selected or "-" if not.
dialog_rows() { mapfile -d '' -t ROWS < <(/usr/bin/python3 "$ATSPI" rows "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"); }
# rows_are MARKED...: the rows, sorted, are exactly these.
rows_are()
{
    dialog_rows
    [[ "$(printf '%s\n' "${ROWS[@]}" | sort | paste -sd '|')" == "$(printf '%s\n' "$@" | sort | paste -sd '|')" ]]
}

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
keys alt+n Tab space
wait_other_window 'dialog from the "..." button'
all_listed() { dialog_rows; ((${#ROWS[@]} >= ${#listed[@]})); }
wait_until 10 all_listed || fail "the dialog lists ${#ROWS[@]} rows, expected ${#listed[@]}"
names=("${ROWS[@]#?}")
[[ "$(printf '%s\n' "${names[@]}" | sort | paste -sd '|')" == "$(printf '%s\n' "${listed[@]}" | sort | paste -sd '|')" ]] ||
    fail "the dialog's first filter lists '$(printf '%s|' "${names[@]}")', expected '$(printf '%s|' "${listed[@]}")'"

note "the program without extension is chosen in the file view"
# From the dialog's name box back to the file view; Home selects the first row.
keys shift+Tab End Home
for ((i = 0; i < ${#names[@]}; i++)); do
    [[ "${names[i]}" == tool ]] && break
    keys Down
done
want=()
for name in "${names[@]}"; do
    if [[ "$name" == tool ]]; then want+=("+$name"); else want+=("-$name"); fi
done
wait_until 5 rows_are "${want[@]}" || fail "the dialog's selection reads '$(printf '%s|' "${ROWS[@]}")'"
keys alt+o
wait_until 5 other_windows_closed || fail "the dialog did not close on Open"
focus_window "$WINDOW"
run_command t
wait_record "$(lines "$WORK_DIR" -t "$WORK_DIR/tool")"

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
