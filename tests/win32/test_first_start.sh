#!/usr/bin/env bash
# kelpra.exe's first start, without a settings file: the window as it opens, the keyboard's
# way through it, the About box, and Exit saving the settings.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

start_kelpra
note "the window as it opens"
expect client "536 346"
ask bounds
[[ "$REPLY" == "245 131 "* ]] || fail "the window at $REPLY, expected at 245 131"
expect_text EditFileName1 ""
expect_text Memo1 ""
expect_text StatusBar1 ""
expect slider 7
expect focus EditFileName1
xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window shows no program icon"
expect "rect EditFileName1" "96 8 404 20"
expect "rect ButtonBrowse" "508 8 20 20"
expect "rect TrackBar1" "90 56 415 25"
expect "rect Memo1" "0 105 536 222"
expect "rect StatusBar1" "0 327 536 19"
# The slider's captions centred by the field's edges (96, 500) and the tick spacing 46.
caption_left()
{
    ask "rect $1"
    local width
    width=$(cut -d' ' -f3 <<<"$REPLY")
    expect "rect $1" "$(($2 - width / 2)) $3 $width $(cut -d' ' -f4 <<<"$REPLY")"
}
caption_left Label3 100 40
caption_left Label5 100 80
caption_left Label4 496 40
caption_left Label6 496 80
caption_left Label7 451 80
caption_left Label8 363 80

note "tab order and mnemonics"
keys Tab
expect focus ButtonBrowse
keys Tab
expect focus TrackBar1
keys Tab
expect focus Memo1
keys Tab
expect focus EditFileName1
keys alt+l
expect focus TrackBar1
keys alt+n
expect focus EditFileName1

note "the About box"
menu h a
# The version, and on a line of its own the settings file in use: beside the program.
expect other "#32770|Kelpra|$(esc "Kelpra Version 1.1 (C) 2026 Kelpra developers
設定ファイル: $(win "$APP_DIR/kelpra.INI")")"
keys Return
expect other none
expect focus EditFileName1

note "Exit ends the program and saves the settings"
ask bounds
read -r left top width height <<<"$REPLY"
exit_kelpra
expect_saved_bounds "$left" "$top" "$width" "$height"
echo "PASS"
