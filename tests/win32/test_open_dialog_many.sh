#!/usr/bin/env bash
# A selection in the open dialog larger than its name buffer (1,200 names of 60 characters,
# past the 65,519 characters the dialog is told of): Kelpra lives on, says so on the status
# line and leaves the field as it was. A selection that fits still fills the field.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

# open_dialog: the "..." button's dialog is shown and has the keyboard focus; it lists
# the 1,200 files in a few seconds.
open_dialog()
{
    await_focus "$WINDOW"
    ask "point ButtonBrowse"
    xdo mousemove $REPLY click 1
    expect_like other "#32770|開く|*" 20
    local dialog
    dialog=$(xdo search --sync --onlyvisible --name '^開く$' | head -n 1)
    await_focus "$dialog"
}

# choose NAMES: the dialog's file-name box holds NAMES (as its list fills it for a
# selection), and Enter confirms them.
choose()
{
    ask "dialogname $(esc "$1")"
    [[ "$REPLY" == ok ]] || fail "the dialog's file-name box: $REPLY"
    keys Return
    expect other none 20
}

MANY=1200
many=""
for ((i = 0; i < MANY; ++i)); do
    printf -v name 'a-rather-long-program-name-for-a-large-selection-%05d.exe' "$i"  # 60 characters
    touch "$WORK_DIR/$name"
    many+="\"$name\" "
done
((${#many} > 65519)) || fail "the selection is only ${#many} characters long"

start_kelpra
note "a selection that fits fills the field"
open_dialog
choose '"a.exe" "my file.exe" "日本語.exe"'
FIELD="$W\\a.exe \"$W\\my file.exe\" $W\\日本語.exe"
expect_text EditFileName1 "$FIELD" 10
expect_text StatusBar1 ""

note "$MANY names, ${#many} characters: too many for the dialog's buffer"
open_dialog
choose "$many"
expect_text StatusBar1 " 選択したファイルが多すぎます。" 10
expect_text EditFileName1 "$FIELD"
ask find
[[ "$REPLY" == ok ]] || fail "Kelpra's window is gone"

note "Kelpra goes on working: the field's names reach the packer"
menu c t
expect_record "$W" -t "$W\\a.exe" "$W\\my file.exe" "$W\\日本語.exe"
exit_kelpra
echo "PASS"
