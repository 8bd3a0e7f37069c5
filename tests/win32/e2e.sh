#!/usr/bin/env bash
# kelpra.exe end to end under Wine: the real program on a private virtual X server with a
# window manager, driven by real X key and mouse events (xdotool, and an XDND drag source
# for drops), with the stand-in upx.exe beside it recording its arguments and working
# directory. kelpra-probe.exe reads the window's controls from outside.
#
# Usage: tests/win32/e2e.sh KELPRA_EXE BIN_DIR WINE_FOLDER ARTIFACTS_DIR
#   KELPRA_EXE    the program
#   BIN_DIR       holds upx.exe (tests/fixtures/fake-upx.c) and kelpra-probe.exe
#   WINE_FOLDER   the Wine prefix's folder (scripts/wine-env.sh); its server is restarted
#                 so that it serves this display
#   ARTIFACTS_DIR where the screenshot of the window, screenshot-windows.png, is left
#                 (docs/screenshot-windows.png is a copy of it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"  # fail, note, wait_until, xdo, keys, menu, lines, screenshot,
                              # start_xserver, start_window_manager, wait_kelpra_exit,
                              # e2e_program_folder
source "$here/../../scripts/wine-env.sh"

(($# == 4)) || fail "usage: $0 KELPRA_EXE BIN_DIR WINE_FOLDER ARTIFACTS_DIR"
KELPRA_EXE=$1
BIN_DIR=$(cd "$2" && pwd)
WINE_FOLDER=$3
ARTIFACTS=$4
[[ -f "$KELPRA_EXE" ]] || fail "no program at $KELPRA_EXE"
for f in upx.exe kelpra-probe.exe; do
    [[ -f "$BIN_DIR/$f" ]] || fail "no $f in $BIN_DIR"
done
for tool in Xvfb xdotool xwininfo iconv /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --tests)"
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing (scripts/install-deps.sh --tests)"
mkdir -p "$ARTIFACTS"

E2E_PIDS=()
XVFB_PID=""
KELPRA_PID=""
PROBE_PID=""

win32_cleanup()
{
    local code=$?
    [[ -n "$PROBE_PID" ]] && kill "$PROBE_PID" 2>/dev/null
    if [[ -n "$KELPRA_PID" ]] && kill -0 "$KELPRA_PID" 2>/dev/null; then
        kill -KILL "$KELPRA_PID" 2>/dev/null
        wait "$KELPRA_PID" 2>/dev/null
    fi
    KELPRA_PID=""
    wine_env_stop
    (exit "$code")
    e2e_cleanup  # the X server, the window manager, the scratch folder; exits with code
}
trap win32_cleanup EXIT
trap 'exit 1' INT TERM

e2e_program_folder "$KELPRA_EXE" kelpra.exe "$BIN_DIR/upx.exe" upx.exe
PACKER_END=$E2E_DIR/packer-end

# A unix path as the Windows programs see it (Wine's drive Z: is the root).
win() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

# The display, a window manager, and the Wine server serving that display.
start_xserver
start_window_manager
wine_env_display "$WINE_FOLDER" || fail "no Wine prefix"

# --- the probe ---------------------------------------------------------------------------

coproc PROBE { exec "$WINE_ENV_LOADER" "$BIN_DIR/kelpra-probe.exe" 2>/dev/null; }
PROBE_PID=$PROBE_PID

# ask REQUEST: the probe's answer in $REPLY.
ask()
{
    printf '%s\n' "$*" >&"${PROBE[1]}"
    IFS= read -r -t 20 REPLY <&"${PROBE[0]}" || fail "the probe did not answer '$*'"
}

# The probe's way of writing a text on one line.
esc()
{
    local s=${1//\\/\\\\}
    s=${s//$'\r'/\\r}
    s=${s//$'\n'/\\n}
    printf '%s' "${s//$'\t'/\\t}"
}

# expect REQUEST WANT [SECONDS]: waits for the probe to answer WANT (as is).
expect()
{
    local request=$1 want=$2 limit=${3:-5}
    answer_is() {
        ask "$request"
        [[ "$REPLY" == "$want" ]]
    }
    wait_until "$limit" answer_is || fail "$request: '$REPLY', expected '$want'"
}

# expect_like REQUEST PATTERN [SECONDS]: the same for an answer matching a glob PATTERN.
expect_like()
{
    local request=$1 pattern=$2 limit=${3:-5}
    answer_matches() {
        ask "$request"
        [[ "$REPLY" == $pattern ]]
    }
    wait_until "$limit" answer_matches || fail "$request: '$REPLY', expected '$pattern'"
}

# moved: the window is no longer where it opens first.
moved() { ask bounds; [[ "$REPLY" != "245 131 "* ]]; }

# expect_text CONTROL TEXT [SECONDS]: the control shows TEXT.
expect_text() { expect "text $1" "$(esc "$2")" "${3:-5}"; }

# The pane as a run leaves it: the echo, an empty line, the stand-in's report.
pane() { printf '>%s\r\n\r\nUltimate Packer stand-in\r\narguments:%s' "$1" "$2"; }

# --- the program -------------------------------------------------------------------------

# start_kelpra [NAME=VALUE...]: starts kelpra.exe in $WORK_DIR with those variables added,
# and waits for its window ($WINDOW) to have the keyboard focus.
start_kelpra()
{
    (cd "$WORK_DIR" && exec env FAKE_UPX_RECORD="$(win "$RECORD")" "$@" \
        "$WINE_ENV_LOADER" "$APP_DIR/kelpra.exe") >"$E2E_DIR/kelpra.err" 2>&1 &
    KELPRA_PID=$!
    ask find
    [[ "$REPLY" == ok ]] || fail "no Kelpra window appeared"
    WINDOW=$(xdo search --sync --onlyvisible --name '^Kelpra$' | head -n 1)
    [[ -n "$WINDOW" ]] || fail "no X window titled Kelpra"
    await_focus "$WINDOW"
    expect focus EditFileName1 10
}

# await_focus WINDOW: a new window has the X keyboard focus. The window manager focuses a
# new window by itself; activating it on top of that can take the focus away and back
# while the first keys are typed, and Wine drops them.
await_focus()
{
    x_focused() { [[ "$(xdo getwindowfocus)" == "$1" ]]; }
    wait_until 2 x_focused "$1" || xdo windowactivate --sync "$1" || fail "could not focus window $1"
}

# wait_exit SECONDS: the program ends within SECONDS, with exit code 0.
wait_exit()
{
    wait_kelpra_exit "$1"
    expect_clean_exit
}

# expect_record LINE...: the stand-in ran once and recorded exactly these lines (working
# directory, then the arguments; in the ANSI code page 932). Clears the record.
record_lines() { [[ -f "$RECORD" ]] && iconv -f CP932 -t UTF-8 "$RECORD"; }
expect_record()
{
    local want
    want=$(lines "$@")
    record_is() { [[ "$(record_lines)" == "$want" ]]; }
    if ! wait_until 10 record_is; then
        printf 'expected record:\n%s\nactual record:\n%s\n' "$want" "$(record_lines)" >&2
        fail "the packer's record differs"
    fi
    rm -f "$RECORD"
}

# run KEY ECHO ARGS...: Command > KEY runs the packer with ARGS in $WORK_DIR, and the pane
# then shows ECHO and the stand-in's report.
run()
{
    local key=$1 echo=$2
    shift 2
    menu c "$key"
    expect_record "$(win "$WORK_DIR")" "$@"
    local reported=""
    (($#)) && reported=$(printf ' %s' "$@")
    expect_text Memo1 "$(pane "$echo" "$reported")" 10
}

# exit_with_unwritable_settings: Exit while the settings file cannot be written (a folder
# in its place) shows one error box naming it, and the program ends when it is closed.
exit_with_unwritable_settings()
{
    mkdir "$INI"
    menu f x
    expect other "#32770|kelpra|$(esc "$(win "$INI")") に書き込めません." 10
    keys Return
    wait_exit 10
    rmdir "$INI"
}

# expect_saved_bounds LEFT TOP WIDTH HEIGHT: the settings file holds these bounds.
expect_saved_bounds()
{
    [[ "$(tr -d '\r' <"$INI" 2>/dev/null)" == "$(lines "[Main]" "Left=$1" "Top=$2" "Height=$4" \
        "Width=$3" "EditFileNameAdd=0")" ]] || fail "settings saved: $(cat "$INI" 2>&1)"
}

# --- first start: no settings file -------------------------------------------------------

touch "$WORK_DIR/a.exe" "$WORK_DIR/my file.exe" "$WORK_DIR/日本語.exe" "$WORK_DIR/表.exe"
mkdir "$WORK_DIR/sub dir"
touch "$WORK_DIR/sub dir/x.exe" "$WORK_DIR/sub dir/y.dll"
W=$(win "$WORK_DIR")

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
expect other "#32770|Kelpra|Kelpra Version 1.1 (C) 2026 Kelpra developers"
keys Return
expect other none
expect focus EditFileName1

note "compress at every level, names with blanks"
# Typed in ASCII: Wine can lose keys while a changed X keyboard map settles. Japanese
# names come in by the drop below.
xdo type --delay 20 'a.exe "my file.exe"'
keys alt+l Home
for position in 1 2 3 4 5 6 7 8 9 10; do
    case $position in
    7) level=() ;;
    10) level=(--best) ;;
    *) level=("-$position") ;;
    esac
    run c "upx${level:+ ${level[*]}} a.exe \"my file.exe\"" "${level[@]}" a.exe "my file.exe"
    expect slider "$position"
    keys alt+l Right
done
keys alt+l End

note "the other commands"
run d "upx -d a.exe \"my file.exe\"" -d a.exe "my file.exe"
run v "upx -V" -V
run s "upx -L" -L
run h "upx -h" -h

note "an empty field: test and list on *.*, expanded by the packer's runtime"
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
    [[ "$sorted" == "$(lines a.exe "my file.exe" "sub dir" 日本語.exe 表.exe | sort)" ]] ||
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

note "a drop of files from an X drag source"
ask "point Memo1"
/usr/bin/python3 "$here/xdnd_drag.py" $REPLY "$WORK_DIR/a.exe" "$WORK_DIR/my file.exe" \
    "$WORK_DIR/日本語.exe" "$WORK_DIR/表.exe" || fail "the drop did not go through"
expect_text EditFileName1 "$W\\a.exe \"$W\\my file.exe\" $W\\日本語.exe $W\\表.exe"
run c "upx --best $W\\a.exe \"$W\\my file.exe\" $W\\日本語.exe $W\\表.exe" \
    --best "$W\\a.exe" "$W\\my file.exe" "$W\\日本語.exe" "$W\\表.exe"

note "a name code page 932 lacks is left out, never sent as its look-alike"
touch "$WORK_DIR/résumé.exe" "$WORK_DIR/resume.exe"
ask "point Memo1"
/usr/bin/python3 "$here/xdnd_drag.py" $REPLY "$WORK_DIR/résumé.exe" "$WORK_DIR/a.exe" ||
    fail "the drop did not go through"
expect_text EditFileName1 "$W\\a.exe"
expect_text StatusBar1 " upxに渡せないファイル名があります。"
run c "upx --best $W\\a.exe" --best "$W\\a.exe"
rm "$WORK_DIR/résumé.exe" "$WORK_DIR/resume.exe"

note "the open dialog: a typed name, Enter"
ask "point ButtonBrowse"
xdo mousemove $REPLY click 1
expect_like other "#32770|開く|*" 10
dialog=$(xdo search --sync --onlyvisible --name '^開く$' | head -n 1)
await_focus "$dialog"
xdo type --delay 20 'sub dir\x.exe'
keys Return
expect other none
expect_text EditFileName1 "\"$W\\sub dir\\x.exe\""
note "the dialog's folder is the packer's working directory from now on"
keys alt+n ctrl+a BackSpace
menu c t
wait_until 10 test -f "$RECORD" || fail "the packer did not run"
sleep 0.5
[[ "$(record_lines)" == "$(lines "$W\\sub dir" -t x.exe y.dll)" ||
   "$(record_lines)" == "$(lines "$W\\sub dir" -t y.dll x.exe)" ]] || fail "-t: $(record_lines)"
rm -f "$RECORD"
expect_text StatusBar1 " "

note "Exit ends the program and saves the settings"
ask bounds
read -r left top width height <<<"$REPLY"
menu f x
wait_exit 10
expect_saved_bounds "$left" "$top" "$width" "$height"

# --- second start: saved settings, a slow packer ----------------------------------------

printf '[Other]\r\nkept=yes\r\n[main]\r\nleft=0x12C\r\nTop=$C8\r\nHeight=450\r\nWidth=600\r\nEditFileNameAdd=2\r\n' >"$INI"
start_kelpra FAKE_UPX_SLEEP=4 FAKE_UPX_END="$(win "$PACKER_END")"
note "the settings as loaded"
expect bounds "300 200 600 450"
ask client
client_width=${REPLY%% *}
expect "rect EditFileName1" "96 8 $((client_width - 132)) 20"
expect "rect ButtonBrowse" "$((client_width - 28)) 8 20 20"

note "append mode: a drop adds to the field"
xdo type --delay 20 a.exe
ask "point Memo1"
/usr/bin/python3 "$here/xdnd_drag.py" $REPLY "$WORK_DIR/my file.exe" || fail "the drop did not go through"
expect_text EditFileName1 "a.exe \"$W\\my file.exe\""

note "one run at a time"
menu c v
expect_text StatusBar1 " upxの実行中..."
expect_text Memo1 ">upx -V"$'\r\n'
keys alt+l
menu c t  # the Command menu is disabled: nothing starts
keys Escape Escape
expect_text Memo1 "$(pane "upx -V" " -V")" 10
expect_text StatusBar1 " "
expect_record "$W" -V
rm -f "$PACKER_END"

note "Shift held: closing saves the settings and keeps the window"
keys shift+alt+F4
wait_until 5 grep -qi 'Left=300' "$INI" || fail "no save on a Shift-close: $(cat "$INI")"
[[ "$(tr -d '\r' <"$INI")" == "$(lines "[Other]" "kept=yes" "[main]" "left=300" "Top=200" \
    "Height=450" "Width=600" "EditFileNameAdd=1")" ]] || fail "settings after a Shift-close: $(cat "$INI")"
sleep 0.5
kill -0 "$KELPRA_PID" 2>/dev/null || fail "the window closed despite Shift"
ask find
[[ "$REPLY" == ok ]] || fail "the window is gone after a Shift-close"

note "closing during a run ends the program at once; the packer goes on to its end"
await_focus "$WINDOW"
menu c v
expect_text StatusBar1 " upxの実行中..."
closed_at=$(date +%s%N)
menu f x
wait_exit 3
note "ended $((($(date +%s%N) - closed_at) / 1000000)) ms after Exit"
[[ ! -e "$PACKER_END" ]] || fail "the program waited for the packer"
wait_until 8 test -s "$PACKER_END" || fail "the packer did not run to its end"
rm -f "$RECORD"
grep -q 'Height=450' "$INI" || fail "no save on Exit: $(cat "$INI")"

# --- third start: the window as the README shows it -------------------------------------

cat >"$E2E_DIR/report" <<'REPORT'
Ultimate Packer stand-in

        File size         Ratio      Format      Name
   --------------------   ------   -----------   -----------
    897024 ->    359424   40.07%    win64/pe     hello.exe

Packed 1 file.
REPORT
touch "$WORK_DIR/hello.exe"
rm -f "$INI"  # the design size
start_kelpra FAKE_UPX_STDOUT="$(win "$E2E_DIR/report")"
xdo type --delay 20 hello.exe
keys alt+l Home End Left
menu c c
expect_record "$W" -9 hello.exe
expect_text Memo1 ">upx -9 hello.exe"$'\r\n\r\n'"$(sed 's/$/\r/' "$E2E_DIR/report" | head -c -2)" 10
screenshot "$WINDOW" "$ARTIFACTS/screenshot-windows.png"

note "a settings file that cannot be written: one error box as the program ends"
exit_with_unwritable_settings

# --- fourth start: a system whose ANSI code page is not 932 ------------------------------

note "under the ANSI code page 1252 the Japanese texts read right all the same"
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
expect_text Label1 "ファイル名(&N):"
menu c c
expect_text StatusBar1 " ファイル名を指定してください。"

note "under 1252 a Japanese name is left out, never sent with '?' that matches hello.exe"
touch "$WORK_DIR/圧縮テスト.exe"  # beside hello.exe: ?????.exe would match it
ask "point Memo1"
/usr/bin/python3 "$here/xdnd_drag.py" $REPLY "$WORK_DIR/圧縮テスト.exe" ||
    fail "the drop did not go through"
expect_text StatusBar1 " upxに渡せないファイル名があります。"
expect_text EditFileName1 ""
menu c c
expect_text StatusBar1 " ファイル名を指定してください。"
sleep 0.5
[[ ! -e "$RECORD" ]] || fail "the packer ran: $(cat "$RECORD")"
[[ -e "$WORK_DIR/圧縮テスト.exe" ]] || fail "the chosen file lost its name"
menu f x
wait_exit 10

# --- a flood past the limit of a stream --------------------------------------------------

note "a flood past the limit: the pane holds the first MiB and ends saying what was left out"
start_kelpra FAKE_UPX_FLOOD=3000000
menu c v
expect_text StatusBar1 " upxの出力の一部を省略しました。" 30
LEFT_OUT="（upxの出力の残り 1,951,424 バイトを省略しました）"
expect_like "text Memo1" ">upx -V?r?n?r?nxxxx*xxxx?r?n$LEFT_OUT" 30
ask "text Memo1"
xs=${REPLY//[^x]/}
((${#xs} == 1048576 + 2)) || fail "the pane holds $((${#xs} - 2)) of the flood's first 1048576 bytes"
menu f x
wait_exit 10

# --- a program folder that code page 1252 cannot name ---------------------------------

note "started from a folder named ソフト表 under 1252: the packer runs, the error box reads right"
MAIN_APP_DIR=$APP_DIR
APP_DIR=$E2E_DIR/ソフト表
INI=$APP_DIR/kelpra.INI
mkdir "$APP_DIR"
cp "$MAIN_APP_DIR/kelpra.exe" "$MAIN_APP_DIR/upx.exe" "$APP_DIR/"
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
run v "upx -V" -V
exit_with_unwritable_settings

note "and saves its settings there"
start_kelpra LANG=en_US.UTF-8 LC_ALL=C.UTF-8
xdo windowmove "$WINDOW" 150 110
wait_until 5 moved || fail "the window did not move"
ask bounds
read -r left top width height <<<"$REPLY"
menu f x
wait_exit 10
expect_saved_bounds "$left" "$top" "$width" "$height"
APP_DIR=$MAIN_APP_DIR
INI=$APP_DIR/kelpra.INI

# --- fifth start: error lines, then the session ends under it ---------------------------

rm -f "$INI"
start_kelpra FAKE_UPX_STDERR="upx: a.exe: AlreadyPackedException: already packed by UPX"
note "the packer's error lines follow its output in the pane"
menu c v
expect_text Memo1 ">upx -V"$'\r\n\r\n'"upx: a.exe: AlreadyPackedException: already packed by UPX" 10
expect_text StatusBar1 " upxの出力を取得できませんでした。"

note "logoff or shut-down saves the settings as an exit does"
xdo windowmove "$WINDOW" 150 110
wait_until 5 moved || fail "the window did not move"
ask bounds
read -r left top width height <<<"$REPLY"
"$WINE_ENV_LOADER" wineboot --end-session --shutdown >/dev/null 2>&1 || true
wait_kelpra_exit 10  # ended by the system, with whatever code it gives
expect_saved_bounds "$left" "$top" "$width" "$height"

echo "PASS"
