# Patterns as a Linux user types them, with the recording stand-in and decoys beside the
# files: a name added in append mode stays one name after a stray quote; a '*' inside
# quotes is the name's own, one outside them a pattern's; folders, links to nothing and
# dot files are never matched unless the pattern starts with '.'; '*.' gives the names
# without a dot; a folder starting with '-' comes as ./-x/.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

printf '[Main]\nEditFileNameAdd=1\n' >"$INI"
mkdir "$WORK_DIR/my progs" "$WORK_DIR/-x" "$WORK_DIR/sub.exe" "$WORK_DIR/drop"
(cd "$WORK_DIR" && touch -- "with blank.exe" blank.exe "my progs/p.exe" "my progs/q.exe" \
    "star*.exe" starX.exe .hidden.exe a.exe README Makefile -x/q.exe "drop/with blank.exe")
ln -s nowhere.exe "$WORK_DIR/dangling.exe"

start_kelpra
field() { keys alt+n ctrl+a BackSpace; [[ -z "$1" ]] || type_text "$1"; }

note "append mode: a stray quote, then a dropped name with a blank: that one name"
field 'x.exe"'
drop_on_window "$WORK_DIR/drop/with blank.exe"
run_command c
wait_record "$(lines "$WORK_DIR" -7 x.exe "$WORK_DIR/drop/with blank.exe")"

note "a pattern beside a quoted folder is expanded; a quoted '*' is the name's own"
field '"my progs"/*.exe "star*".exe'
run_command c
wait_record "$(lines "$WORK_DIR" -7 "my progs/p.exe" "my progs/q.exe" "star*.exe")"

note "* gives files only: no folder, no link to nothing, no dot file"
field '*.exe'
run_command c
wait_record "$(lines "$WORK_DIR" -7 a.exe blank.exe "star*.exe" starX.exe "with blank.exe")"
field '.*'
run_command c
wait_record "$(lines "$WORK_DIR" -7 .hidden.exe)"

note "*. gives the names without a dot"
field '*.'
run_command c
wait_record "$(lines "$WORK_DIR" -7 Makefile README)"

note "a folder starting with - comes as ./-x/"
field '-x/*.exe'
run_command c
wait_record "$(lines "$WORK_DIR" -7 ./-x/q.exe)"

exit_kelpra
echo "PASS"
