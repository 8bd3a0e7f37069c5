#!/usr/bin/env bash
# The real upx.exe beside the program, on code pages 932 and 1252, with decoys beside the
# files (a look-alike in a subfolder, a name whose 8.3 short name a pattern would match,
# a differently cased letter): a quoted pattern is expanded by Kelpra and never by the
# packer's runtime; names that one command line cannot hold go over several runs, the
# decoy untouched; a typed short name packs the file under its long name; letters beyond
# ASCII match without regard to case; a refusal names its files under the command.
source "$(dirname "$0")/lib.sh"
real_packer upx
REAL_PACKER_LINUX=$REAL_PACKER  # packs the fixtures beforehand
real_packer upx.exe
win32_init "$@"
cp "$REAL_PACKER" "$APP_DIR/upx.exe"

fixtures()
{
    rm -rf "${WORK_DIR:?}"/*
    local program=$BIN_DIR/upx.exe  # the stand-in: a program of the right format
    mkdir -p "$WORK_DIR/my progs/a" "$WORK_DIR/many"
    for name in "my progs/a¥b.exe" "my progs/a/b.exe" "my progs/p.exe" "my progs/Ā.exe" \
        "hello world.exe" "Écran.exe" "ecran.exe" "Ａpp.exe" "app.exe"; do
        cp "$program" "$WORK_DIR/$name"
    done
    # Packed programs under 900 long names, one line cannot hold them all; beside them a
    # packed backup whose 8.3 short name ends in .EXE, which the packer's runtime would
    # match to *.exe.
    "$REAL_PACKER_LINUX" -q -q -o "$E2E_DIR/packed.exe" "$program" >/dev/null ||
        fail "could not pack the stand-in"
    local i
    for ((i = 0; i < 900; i++)); do
        cp "$E2E_DIR/packed.exe" "$WORK_DIR/many/$(printf 'a long name for the packer number %03d.exe' "$i")"
    done
    cp "$E2E_DIR/packed.exe" "$WORK_DIR/many/keep.exe_orig"
    rm "$E2E_DIR/packed.exe"
    SUMS=$(cd "$WORK_DIR" && find . -type f -exec sha256sum {} +)
}
# short_name NAME: NAME's 8.3 short name in $WORK_DIR, as the system gives it.
short_name()
{
    local short
    short=$("$WINE_ENV_LOADER" winepath -s "$(win "$WORK_DIR/$1")" 2>/dev/null | tr -d '\r')
    printf '%s' "${short##*\\}"
}
# lists_many: List of many\*.exe goes over several runs and lists the 900 programs, each
# once, and not the backup; the run ends well.
lists_many()
{
    field 'many\*.exe'
    menu c l
    expect_like "text Memo1" "*a long name for the packer number 899.exe*" 120
    expect_text StatusBar1 " " 10
    ask "text Memo1"
    local listed
    listed=$(grep -o 'a long name for the packer number [0-9]*\.exe' <<<"$REPLY" | sort -u | wc -l)
    ((listed == 900)) || fail "the pane lists $listed of the 900 programs"
    (($(grep -o 'a long name for the packer number [0-9]*\.exe' <<<"$REPLY" | wc -l) == 900)) ||
        fail "a program was listed twice"
    [[ "$REPLY" != *keep.exe_orig* ]] || fail "the backup was listed: its short name was matched"
    (($(grep -o 'upx -l' <<<"$REPLY" | wc -l) == 1)) || fail "the echo is not the command's alone"
    [[ "$REPLY" != *ファイル名が長すぎます* ]] || fail "the command line was too long"
}
# short_packs: the short name of "hello world.exe", typed, packs it under its long name.
short_packs()
{
    local short
    short=$(short_name "hello world.exe")
    [[ -n "$short" && "$short" != "hello world.exe" ]] || fail "no short name for hello world.exe: '$short'"
    packs "$short" "Packed 1 file."
    changed "hello world.exe"
    [[ ! -e "$WORK_DIR/$short" || "$(cd "$WORK_DIR" && ls)" != *"$short"* ]] ||
        fail "the packer wrote its result under the short name $short"
}
# unchanged NAME...: these files are as fixtures() made them.
unchanged()
{
    local name
    for name in "$@"; do
        grep -qF "$(cd "$WORK_DIR" && sha256sum "./$name")" <<<"$SUMS" || fail "$name changed"
    done
}
# changed NAME...: the packer packed these.
changed()
{
    local name
    for name in "$@"; do
        [[ -f "$WORK_DIR/$name" ]] || fail "$name is gone"
        grep -qF "$(cd "$WORK_DIR" && sha256sum "./$name")" <<<"$SUMS" && fail "$name was not packed"
    done
    return 0
}
field() { keys alt+n ctrl+a BackSpace; type_text "$1"; expect_text EditFileName1 "$1"; }
# packs TEXT LAST: Compress with TEXT runs the packer to its report's line LAST, ending well.
# The pane is this command's when its echo line is there (as the probe writes it, a
# pattern of its own): the last run's report may end in the same line.
packs()
{
    field "$1"
    menu c c
    expect_like "text Memo1" "*$(esc "$(esc ">upx -7 $1")")*$(esc "$2")*" 120
    expect_text StatusBar1 " " 10
}
# refused TEXT STATUS NAME...: Compress with TEXT is refused, the status line saying
# STATUS, the pane the command and the names.
refused()
{
    local text=$1 status=$2
    shift 2
    field "$text"
    menu c c
    expect_text StatusBar1 " $status"
    local pane=">upx -7 $text"$'\r\n'
    local name
    for name in "$@"; do pane+=$'\r\n'"$name"; done
    expect_text Memo1 "$pane"
}

# Keys for the letters typed beyond ASCII, bound before Wine reads the keyboard map.
bind_keysyms 'ａé'

note "code page 932"
fixtures
start_kelpra
note "a quoted pattern matching a¥b.exe (which would reach the packer as a\\b.exe) is refused, named"
refused '"my progs\*.exe"' 'upxに渡せないファイル名があります: my progs\a¥b.exe' 'my progs\a¥b.exe' 'my progs\Ā.exe'
unchanged "my progs/a¥b.exe" "my progs/a/b.exe" "my progs/p.exe"
note "a pattern that matches nothing is refused, not handed to the packer's runtime"
refused '"my progs\*.zip"' '一致するファイルがありません: my progs\*.zip' 'my progs\*.zip'
note "a quoted pattern that matches held names packs them, never the look-alike in the subfolder"
packs '"my progs\p*.exe"' "Packed 1 file."
changed "my progs/p.exe"
unchanged "my progs/a/b.exe"
note "names past one command line go over several runs; the short-name decoy stays out"
lists_many
note "a typed short name packs the file under its long name"
short_packs
note "letters beyond ASCII without regard to case: ａ*.exe packs Ａpp.exe, not app.exe"
packs 'ａ*.exe' "Packed 1 file."
changed "Ａpp.exe"
unchanged app.exe "my progs/a¥b.exe" "my progs/a/b.exe" "many/keep.exe_orig"
exit_kelpra

note "code page 1252"
fixtures
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
note "a quoted pattern packs what it matches, Ā.exe refused by name"
refused '"my progs\*.exe"' 'upxに渡せないファイル名があります: my progs\Ā.exe' 'my progs\Ā.exe'
packs '"my progs\?*b.exe" "my progs\p.exe"' "Packed 2 files."
changed "my progs/a¥b.exe" "my progs/p.exe"
unchanged "my progs/a/b.exe" "my progs/Ā.exe"
lists_many
short_packs
note "letters beyond ASCII without regard to case: é*.exe packs Écran.exe, not ecran.exe"
packs 'é*.exe' "Packed 1 file."
changed "Écran.exe"
unchanged ecran.exe "many/keep.exe_orig"
exit_kelpra
echo "PASS"
