# Windows programs packed on Linux by the real packer: Wine's winecfg.exe and a DLL of
# Wine's at level 9 (comctl32.dll, large enough that its packing is seen while it goes). While it packs, the status line shows the file, which of the two it is
# and how far the packer's bar is (no pass: a PE file is packed in one); at the end the
# pane holds what the packer prints to a pipe, byte for byte, and no progress line.
# The packer is taken from $KELPRA_PACKER_DIR, else ../shared/packer beside the sources.
source "$(dirname "$0")/lib.sh"
real_packer upx
REAL_UPX=$REAL_PACKER
WINE_PE=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
[[ -f "$WINE_PE/winecfg.exe" && -f "$WINE_PE/comctl32.dll" ]] || skip "no Wine programs to pack in $WINE_PE"
with_accessibility_bus "$@"
e2e_init "$@"

pane_now() { /usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
status_text() { status_now | head -n 1; }

mv "$APP_DIR/upx" "$APP_DIR/stand-in"
cp "$REAL_UPX" "$APP_DIR/upx"
mkdir "$E2E_DIR/piped"
for folder in "$WORK_DIR" "$E2E_DIR/piped"; do
    cp "$WINE_PE/winecfg.exe" "$folder/w.exe"
    cp "$WINE_PE/comctl32.dll" "$folder/m.dll"
done
piped=$(cd "$E2E_DIR/piped" && "$REAL_UPX" -9 w.exe m.dll </dev/null 2>&1) || fail "the pipe run failed: $piped"

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
type_text "w.exe m.dll"
keys alt+l End Left  # 9
run_command c

note "the progress of each file on the status line"
progress_of() { [[ "$(status_text)" == " upxの実行中... "[0-9]:[0-9][0-9]"  $1  $2  "*% ]]; }
wait_until 60 progress_of w.exe 1/2 || fail "no progress for w.exe: '$(status_text)'"
[[ "$(status_text)" != *パス* ]] || fail "a pass shown for a PE file: '$(status_text)'"
wait_until 60 progress_of m.dll 2/2 || fail "no progress for m.dll: '$(status_text)'"
wait_until 60 worker_done || fail "the run did not end"

note "the pane: what a pipe run prints"
[[ "$(pane_now)" == "$(lines ">upx -9 w.exe m.dll" "" "$piped")" ]] ||
    fail "the pane differs from a pipe run: $(diff <(pane_now) <(lines ">upx -9 w.exe m.dll" "" "$piped") | head -n 20)"
expect_status "after the run" " " hidden

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
