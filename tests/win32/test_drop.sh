#!/usr/bin/env bash
# Files dropped from an X drag source (as a file manager drags them) reach the packer by
# their full names; a name the ANSI code page 932 lacks is left out, never sent as its
# look-alike.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

start_kelpra
keys alt+l End alt+n  # the best level, the field focused again

note "a drop of files from an X drag source"
drop "$WORK_DIR/a.exe" "$WORK_DIR/my file.exe" "$WORK_DIR/日本語.exe" "$WORK_DIR/表.exe"
expect_text EditFileName1 "$W\\a.exe \"$W\\my file.exe\" $W\\日本語.exe $W\\表.exe"
run c "upx --best $W\\a.exe \"$W\\my file.exe\" $W\\日本語.exe $W\\表.exe" \
    --best "$W\\a.exe" "$W\\my file.exe" "$W\\日本語.exe" "$W\\表.exe"

note "a name code page 932 lacks is left out, never sent as its look-alike"
touch "$WORK_DIR/résumé.exe" "$WORK_DIR/resume.exe"
drop "$WORK_DIR/résumé.exe" "$WORK_DIR/a.exe"
expect_text EditFileName1 "$W\\a.exe"
expect_text StatusBar1 " upxに渡せないファイル名があります。"
run c "upx --best $W\\a.exe" --best "$W\\a.exe"
exit_kelpra
echo "PASS"
