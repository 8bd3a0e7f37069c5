#!/usr/bin/env bash
# Every command from the Command menu: compress at every level with names that hold
# blanks, the others, an empty field (test and list on *.*, expanded by Kelpra itself), and
# compress with an empty field refused.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

start_kelpra
note "compress at every level, names with blanks"
# Typed in ASCII: Wine can lose keys while a changed X keyboard map settles. Japanese
# names come in by a drop (test_drop.sh).
xdo type --delay 20 'a.exe "my file.exe"'
keys alt+l Home
for position in 1 2 3 4 5 6 7 8 9 10; do
    level=-$position
    ((position == 10)) && level=--best
    run c "upx $level a.exe \"my file.exe\"" "$level" a.exe "my file.exe"
    expect slider "$position"
    keys alt+l Right
done
keys alt+l End

note "the other commands"
run d "upx -d a.exe \"my file.exe\"" -d a.exe "my file.exe"
run v "upx -V" -V
run s "upx -L" -L
run h "upx -h" -h

note "an empty field: test and list on *.*, expanded by Kelpra to the files (no folder)"
keys alt+n ctrl+a BackSpace
expect_text EditFileName1 ""
for key in t l; do
    menu c "$key"
    expect_text StatusBar1 " " 10
    wait_until 10 test -f "$RECORD" || fail "the packer did not run"
    sleep 0.5
    sorted=$(record_lines | tail -n +3 | sort)
    [[ "$(record_lines | head -n 2)" == "$(lines "$W" "-$key")" ]] ||
        fail "-$key: $(record_lines)"
    [[ "$sorted" == "$(lines a.exe "my file.exe" 日本語.exe 表.exe | sort)" ]] ||
        fail "-$key expanded *.* to: $sorted"
    rm -f "$RECORD"
done
run d "upx -d" -d

note "compress with an empty field is refused"
menu c c
expect_text StatusBar1 " ファイル名を指定してください。"
expect_text Memo1 "$(pane "upx -d" " -d")"
sleep 0.5
[[ ! -e "$RECORD" ]] || fail "the packer ran for a refused compress"
exit_kelpra
echo "PASS"
