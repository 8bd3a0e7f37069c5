# Files chosen in the "..." button's open dialog with keys, in a folder that also holds
# names the packer cannot be given and their decoys: the names that can be carried reach
# the packer as exactly the chosen bytes, the others are left out and the status line says
# so, and no file that was not chosen is named. The program's folder holds a quote and a
# backslash. The field is read as a screen reader reads it.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

relocate_program 'say "hi" \ app' kelpra
exact=('my app.exe' -lead.exe $'tab\there.exe' 'back\slash.exe')
quote='a"b.exe'
broken=$'report\nfinal.exe'
# Qt lists "caf\xe9.exe" under the name of this other file: "caf\uFFFD.exe".
lookalike=$'caf\xef\xbf\xbd.exe'
(cd "$WORK_DIR" && touch -- "${exact[@]}" "$quote" "$broken" $'caf\xe9.exe' \
    "$lookalike" report final.exe café.exe)
before=$(ls -l --time-style=full-iso -b "$WORK_DIR")

# How each name that can be carried stands in the field.
declare -A field_form=(
    ['my app.exe']="\"$WORK_DIR/my app.exe\""
    [-lead.exe]="$WORK_DIR/-lead.exe"
    [$'tab\there.exe']="\"$WORK_DIR/tab"$'\t'"here.exe\""
    ['back\slash.exe']="$WORK_DIR/back\\slash.exe"
    ["$quote"]="\"$WORK_DIR/a\\\"b.exe\""
)
REFUSED=" upxに渡せないファイル名があります。"

field_now() { /usr/bin/python3 "$ATSPI" field "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }

# expect_field WHEN TEXT: waits for the file-name field to hold exactly TEXT.
expect_field()
{
    local want=$2
    field_is() { [[ "$(field_now)" == "$want" ]]; }
    wait_until 10 field_is || fail "$1: the field holds '$(field_now)', expected '$want'"
}

# dialog_rows: the dialog's file view into ROWS, top to bottom, each name after "+" if it
# is selected or "-" if not.
dialog_rows() { mapfile -d '' -t ROWS < <(/usr/bin/python3 "$ATSPI" rows "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"); }

# What the dialog lists with its executables filter: no "report", and one row for the two
# "caf?.exe" files.
listed=("${exact[@]}" "$quote" "$broken" "$lookalike" final.exe café.exe)

# choose NAME...: opens the dialog, selects exactly the rows of these names with keys in
# its file view (End then Home selects the first row alone, whichever row was current;
# Ctrl+Down moves on without changing the selection; Ctrl+Space toggles a row), and
# confirms with Open. CHOSEN: those names in the order listed, which is the order the
# dialog returns them in.
choose()
{
    keys alt+n Tab space
    wait_other_window 'dialog from the "..." button'
    all_listed() { dialog_rows; ((${#ROWS[@]} == ${#listed[@]})); }
    wait_until 10 all_listed || fail "the dialog lists ${#ROWS[@]} rows, expected ${#listed[@]}"
    local names=("${ROWS[@]#?}")
    [[ "$(printf '%s\0' "${names[@]}" | sort -z | tr '\0\n' '|^')" == \
        "$(printf '%s\0' "${listed[@]}" | sort -z | tr '\0\n' '|^')" ]] ||
        fail "the dialog lists $(printf '%s|' "${names[@]}" | tr '\n' '^')"

    local i name want="" mark
    CHOSEN=()
    keys shift+Tab End Home
    for ((i = 0; i < ${#names[@]}; i++)); do
        mark=-
        for name; do [[ "${names[i]}" == "$name" ]] && mark=+; done
        [[ $mark == + ]] && CHOSEN+=("${names[i]}")
        want+="$mark${names[i]}|"
        ((i == 0)) || keys ctrl+Down
        # The first row is selected already.
        [[ $mark == + && $i != 0 || $mark == - && $i == 0 ]] && keys ctrl+space
    done
    ((${#CHOSEN[@]} == $#)) || fail "not all of '$*' are listed"
    selected_as_wanted() { dialog_rows; [[ "$(printf '%s|' "${ROWS[@]}")" == "$want" ]]; }
    wait_until 5 selected_as_wanted ||
        fail "the dialog's selection reads $(printf '%s|' "${ROWS[@]}" | tr '\n' '^'), expected ${want//$'\n'/^}"
    keys alt+o
    wait_until 5 other_windows_closed || fail "the dialog did not close on Open"
    focus_window "$WINDOW"
}

# field_text NAME...: the field's text for these names, in this order.
field_text()
{
    local text="" name
    for name; do text+="${text:+ }${field_form[$name]}"; done
    printf '%s' "$text"
}

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

note "several names: those that can be carried go in the field, the rest is left out and said so"
choose "${exact[@]}" "$broken" "$lookalike"
taken=()
for name in "${CHOSEN[@]}"; do [[ -n "${field_form[$name]+set}" ]] && taken+=("$name"); done
expect_field "the choice of several" "$(field_text "${taken[@]}")"
expect_status "the choice of several" "$REFUSED" showing
run_command c
wait_record "$(lines "$WORK_DIR" -7 "${taken[@]/#/$WORK_DIR/}")"
expect_status "after the run" " " hidden

# Among several, Qt's dialog does not take it: Open empties its file-name box, where the
# names stand in quotes, and the dialog stays.
note "a name holding a quote, alone: quoted in the field, as it is to the packer, nothing said"
choose "$quote"
expect_field "the name holding a quote" "$(field_text "$quote")"
[[ "$(status_now)" == "$(lines " " " " hidden)" ]] ||
    fail "the status bar reads '$(status_now | paste -sd '|')' after a choice that was taken whole"
run_command c
wait_record "$(lines "$WORK_DIR" -7 "$WORK_DIR/$quote")"

note "the look-alike row alone: nothing taken, the field as it was, and said so"
choose "$lookalike"
expect_status "the look-alike row" "$REFUSED" showing
expect_field "the look-alike row" "$(field_text "$quote")"
run_command c
wait_record "$(lines "$WORK_DIR" -7 "$WORK_DIR/$quote")"

[[ "$(ls -l --time-style=full-iso -b "$WORK_DIR")" == "$before" ]] ||
    fail "the work folder changed: $(ls -l --time-style=full-iso -b "$WORK_DIR")"

exit_kelpra
echo "PASS"
