# Files dropped from an X drag source as a file manager offers them (text/uri-list), with
# decoys beside them: names that are no valid UTF-8 reach the packer as their bytes, a
# name holding a line break is left out and the status line says so, and no decoy is ever
# named. The program's folder
# holds a quote and a backslash.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

relocate_program 'say "hi" \ app' kelpra
chosen=($'caf\xe9.exe' $'\xff\xfe.exe' $'\xb0\xb5 \xbd\xcc.exe')
broken=$'report\nfinal.exe'
(cd "$WORK_DIR" && touch "${chosen[@]}" "$broken" report final.exe $'caf\xef\xbf\xbd.exe' café.exe)

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
drop_on_window "${chosen[@]/#/$WORK_DIR/}" "$WORK_DIR/$broken"
expect_status "the drop" " upxに渡せないファイル名があります。" showing
run_command c
wait_record "$(lines "$WORK_DIR" -7 "${chosen[@]/#/$WORK_DIR/}")"

exit_kelpra
echo "PASS"
