# Commands end to end: what the typed file names, the slider and an empty field make of
# the packer's arguments, and the folder the packer runs in.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# Names that a byte order would sort differently from an order that ignores case.
touch "$WORK_DIR/b.exe" "$WORK_DIR/A.EXE" "$WORK_DIR/c.dll" "$WORK_DIR/Zeta.txt" "$WORK_DIR/README"
mkdir "$WORK_DIR/sub.d"

start_kelpra
# The focus starts in the file-name field.
type_text 'a.exe "my file.exe" 日本語.exe'
note "compress at the default level 7"
run_command c
wait_record "$(lines "$WORK_DIR" -7 a.exe "my file.exe" 日本語.exe)"

note "decompress"
run_command d
wait_record "$(lines "$WORK_DIR" -d a.exe "my file.exe" 日本語.exe)"

note "compress at the slider's high end"
keys alt+l End
run_command c
wait_record "$(lines "$WORK_DIR" --best a.exe "my file.exe" 日本語.exe)"
keys alt+l Home
run_command c
wait_record "$(lines "$WORK_DIR" -1 a.exe "my file.exe" 日本語.exe)"

note "commands that take no file names"
run_command v
wait_record "$(lines "$WORK_DIR" -V)"
run_command s
wait_record "$(lines "$WORK_DIR" -L)"
run_command h
wait_record "$(lines "$WORK_DIR" -h)"

note "test and list with an empty field work on every file of the folder (no folder)"
keys alt+n ctrl+a BackSpace
run_command t
wait_record "$(lines "$WORK_DIR" -t A.EXE b.exe c.dll README Zeta.txt)"
run_command l
wait_record "$(lines "$WORK_DIR" -l A.EXE b.exe c.dll README Zeta.txt)"

note "decompress with an empty field passes no names"
run_command d
wait_record "$(lines "$WORK_DIR" -d)"

note "compress with an empty field is refused"
run_command c
run_command v
wait_record "$(lines "$WORK_DIR" -V)"

exit_kelpra
echo "PASS"
