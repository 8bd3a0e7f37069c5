# The real packer beside the program, with patterns as a Linux user types them and decoys
# beside the files: the packer packs exactly the files meant, each run ends well (no
# folder or link to nothing among the names), and every decoy stays as it was, byte for
# byte. The pane is read as a screen reader reads it.
source "$(dirname "$0")/lib.sh"
real_packer upx
with_accessibility_bus "$@"
e2e_init "$@"
cp "$REAL_PACKER" "$APP_DIR/upx"

pane_now() { /usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
# packs WHEN ECHO COUNT: the run of ECHO ends well, its report saying it packed COUNT files.
packs()
{
    local when=$1 echo=$2 count=$3 said="Packed $3 files."
    (($3 == 1)) && said="Packed 1 file."
    pane_done() {
        local pane
        pane=$(pane_now)
        [[ "$(head -n 1 <<<"$pane")" == ">$echo" ]] && grep -qxF -- "$said" <<<"$pane"
    }
    wait_until 60 pane_done || fail "$when: the pane reads
$(pane_now)"
    wait_until 10 worker_done || fail "$when: the run did not end"
    expect_status "$when" " " hidden
}
field() { keys alt+n ctrl+a BackSpace; [[ -z "$1" ]] || type_text "$1"; }

printf '[Main]\nEditFileNameAdd=1\n' >"$INI"
mkdir -p "$WORK_DIR/drop" "$WORK_DIR/seven/my progs" "$WORK_DIR/eight/sub.exe" "$WORK_DIR/nine" "$WORK_DIR/-x"
files=(x.exe "drop/with blank.exe" "seven/my progs/p.exe" "seven/my progs/q.exe" "seven/star*.exe"
       eight/a.exe eight/b.exe nine/Makefile nine/tool -x/q.exe)
decoys=(blank.exe drop/blank.exe "seven/starX.exe" eight/.hidden.exe eight/sub.exe/c.exe
        nine/tool.sh nine/.profile -x/r.txt)
for name in "${files[@]}" "${decoys[@]}"; do cp /bin/ls "$WORK_DIR/$name"; done
ln -s nowhere.exe "$WORK_DIR/eight/dangling.exe"
decoy_sums=$(cd "$WORK_DIR" && sha256sum -- "${decoys[@]}")
packed() { local name; for name in "$@"; do "$APP_DIR/upx" -q -t "$WORK_DIR/$name" >/dev/null 2>&1 || fail "$name was not packed"; done; }

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

note "append mode: a stray quote, then a dropped name with a blank: that one name"
field 'x.exe"'
drop_on_window "$WORK_DIR/drop/with blank.exe"
run_command c
packs "append" "upx -7 x.exe\"\" \"$WORK_DIR/drop/with blank.exe\"" 2
packed x.exe "drop/with blank.exe"

note "a pattern beside a quoted folder is expanded; a quoted '*' is the name's own"
field '"seven/my progs"/*.exe "seven/star*".exe'
run_command c
packs "quoted" "upx -7 \"seven/my progs\"/*.exe \"seven/star*\".exe" 3
packed "seven/my progs/p.exe" "seven/my progs/q.exe" "seven/star*.exe"

note "* gives files only: the run ends well beside a folder, a link to nothing and a dot file"
field 'eight/*.exe'
run_command c
packs "files only" "upx -7 eight/*.exe" 2
packed eight/a.exe eight/b.exe

note "*. gives the names without a dot"
field 'nine/*.'
run_command c
packs "no dot" "upx -7 nine/*." 2
packed nine/Makefile nine/tool

note "a folder starting with - comes as ./-x/, a file"
field '-x/*.exe'
run_command c
packs "dashed folder" "upx -7 -x/*.exe" 1
packed -x/q.exe

[[ "$(cd "$WORK_DIR" && sha256sum -- "${decoys[@]}")" == "$decoy_sums" ]] ||
    fail "a decoy changed: $(cd "$WORK_DIR" && sha256sum -c <<<"$decoy_sums" 2>&1 | grep -v ': OK')"
exit_kelpra
echo "PASS"
