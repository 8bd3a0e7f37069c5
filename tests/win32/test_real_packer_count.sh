#!/usr/bin/env bash
# Five programs packed by the real upx.exe in one run (copies of Wine's winecfg.exe at
# level 9): while it goes, the status line says which file of the five the packer is on,
# as its temporary files show it (upxの実行中... 0:03  b3.exe  3/5), and every file is
# packed in the end.
source "$(dirname "$0")/lib.sh"
real_packer upx.exe
SOURCE=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/winecfg.exe
[[ -f "$SOURCE" ]] || skip "no $SOURCE to pack"
win32_init "$@"
cp "$REAL_PACKER" "$APP_DIR/upx.exe"
rm -rf "$WORK_DIR"/*
for i in 1 2 3 4 5; do cp "$SOURCE" "$WORK_DIR/b$i.exe"; done

start_kelpra
keys alt+n
xdo type --delay 20 -- "b1.exe b2.exe b3.exe b4.exe b5.exe"
expect_text EditFileName1 "b1.exe b2.exe b3.exe b4.exe b5.exe"
keys alt+l End Left  # 9
menu c c
expect_like "text StatusBar1" " upxの実行中... [0-9]:[0-9][0-9]  b[1-5].exe  [1-5]/5" 60
# Later files in turn, as the packer gets to them.
expect_like "text StatusBar1" " upxの実行中... [0-9]:[0-9][0-9]  b[3-5].exe  [3-5]/5" 120
expect_text StatusBar1 " " 180
for i in 1 2 3 4 5; do
    cmp -s "$SOURCE" "$WORK_DIR/b$i.exe" && fail "b$i.exe was not packed"
done
[[ "$(cd "$WORK_DIR" && ls -A | paste -sd ' ')" == "b1.exe b2.exe b3.exe b4.exe b5.exe" ]] ||
    fail "the folder holds $(cd "$WORK_DIR" && ls -A | paste -sd ' ')"
exit_kelpra
echo "PASS"
