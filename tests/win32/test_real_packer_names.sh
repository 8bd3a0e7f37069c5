#!/usr/bin/env bash
# The real upx.exe beside the program, on code pages 932 and 1252: a typed pattern beside
# a best-fit decoy touches no decoy (on 932 a¥b.exe would reach the packer as a\b.exe, and
# résumé.exe as resume.exe); a name the code page cannot hold refuses the pattern, with
# the status text naming the first such file and the pane every one under the command, and
# nothing is sent.
source "$(dirname "$0")/lib.sh"
real_packer upx.exe
win32_init "$@"
cp "$REAL_PACKER" "$APP_DIR/upx.exe"
REFUSED=" upxに渡せないファイル名があります: "

# fixtures: programs the packer can pack, each a copy of the stand-in, under names that best
# fit to one another; and beside them a folder with a name no code page here holds.
fixtures()
{
    rm -rf "$WORK_DIR"/*
    local program=$BIN_DIR/upx.exe  # the stand-in: a program of the right format
    mkdir "$WORK_DIR/a" "$WORK_DIR/k"
    for name in "a¥b.exe" "a/b.exe" "résumé.exe" "resume.exe" "k/한국.exe" "k/x.exe"; do
        cp "$program" "$WORK_DIR/$name"
    done
    SUMS=$(cd "$WORK_DIR" && sha256sum a¥b.exe a/b.exe résumé.exe resume.exe k/한국.exe k/x.exe)
}
# unchanged NAME...: these files are as fixtures() made them.
unchanged()
{
    local name
    for name in "$@"; do
        grep -qF "$(cd "$WORK_DIR" && sha256sum "$name")" <<<"$SUMS" || fail "$name changed"
    done
}
# changed NAME...: the packer packed these.
changed()
{
    local name
    for name in "$@"; do
        grep -qF "$(cd "$WORK_DIR" && sha256sum "$name")" <<<"$SUMS" && fail "$name was not packed"
    done
    return 0
}
# field TEXT: the file-name field holds TEXT alone (ASCII, typed).
field() { keys alt+n ctrl+a BackSpace; xdo type --delay 20 -- "$1"; expect_text EditFileName1 "$1"; }
# refused PATTERN NAME...: Compress with PATTERN is refused, naming the first NAME on the
# status line and all of them in the pane, under the command.
refused()
{
    local pattern=$1 pane
    field "$pattern"
    menu c c
    expect_text StatusBar1 "$REFUSED$2"
    pane=">upx -7 $pattern"$'\r\n'
    shift
    local name
    for name in "$@"; do pane+=$'\r\n'"$name"; done
    expect_text Memo1 "$pane"
}
# packs PATTERN LAST: Compress with PATTERN runs the packer to its report's line LAST.
packs()
{
    field "$1"
    menu c c
    expect_like "text Memo1" "*$(esc "$2")*" 60
    expect_text StatusBar1 " " 10
}

note "code page 932: a¥b.exe and résumé.exe cannot be named; patterns matching them are refused"
fixtures
start_kelpra
refused "a?b.exe" "a¥b.exe"
refused "r*.exe" "résumé.exe"
refused 'k\*.exe' 'k\한국.exe'
unchanged a¥b.exe a/b.exe résumé.exe resume.exe k/한국.exe k/x.exe
packs "resume.exe" "Packed 1 file."
changed resume.exe
unchanged a¥b.exe a/b.exe résumé.exe k/x.exe
exit_kelpra

note "code page 1252: both names are held; each pattern packs the files it matched, no decoy"
fixtures
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
packs "a?b.exe" "Packed 1 file."
changed a¥b.exe
unchanged a/b.exe résumé.exe resume.exe
packs "r?sum?.exe" "Packed 2 files."
changed résumé.exe resume.exe
refused 'k\*.exe' 'k\한국.exe'
unchanged a/b.exe k/한국.exe k/x.exe
exit_kelpra
echo "PASS"
