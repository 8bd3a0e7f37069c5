#!/usr/bin/env bash
# Height=0 and Width=0 in the settings file: the window opens at the least size that shows
# the file-name row, the slider with its captions apart and a line of the pane, and saves
# that size back; a larger saved size stays as it was.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

# apart LEFT RIGHT: the control RIGHT starts after the control LEFT ends.
apart()
{
    local l r
    ask "rect $1"
    read -r l _ w _ <<<"$REPLY"
    ask "rect $2"
    read -r r _ _ _ <<<"$REPLY"
    ((l + w <= r)) || fail "$1 ($l + $w) runs into $2 ($r)"
}

printf '[Main]\r\nLeft=100\r\nTop=80\r\nHeight=0\r\nWidth=0\r\n' >"$INI"
start_kelpra
ask bounds
read -r left top width height <<<"$REPLY"
((left == 100 && top == 80)) || fail "opened at $left,$top"
((width > 112 && height > 28)) || fail "opened at $width × $height"
note "the input row, the slider's captions apart, a line of the pane"
ask "rect EditFileName1"
read -r _ _ edit_width _ <<<"$REPLY"
((edit_width >= 20)) || fail "the field is $edit_width pixels wide"
apart Label3 Label4
apart Label5 Label8
apart Label8 Label7
apart Label7 Label6
ask "rect Memo1"
read -r _ _ _ memo_height <<<"$REPLY"
((memo_height >= 16)) || fail "the pane is $memo_height pixels high"
exit_kelpra
grep -q "Height=$height" "$INI" && grep -q "Width=$width" "$INI" || fail "saved: $(cat "$INI")"

note "a size that shows all stays"
printf '[Main]\r\nLeft=100\r\nTop=80\r\nHeight=%d\r\nWidth=%d\r\n' $((height + 1)) $((width + 1)) >"$INI"
start_kelpra
expect bounds "100 80 $((width + 1)) $((height + 1))"
exit_kelpra
echo "PASS"
