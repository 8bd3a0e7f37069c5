# Shared helpers for kelpra.exe end to end under Wine: the real program on a private
# virtual X server with a window manager, driven by real X key and mouse events (xdotool,
# and an XDND drag source for drops), with the stand-in upx.exe beside it recording its
# arguments and working directory. kelpra-probe.exe reads the window's controls from
# outside.
#
# A scenario (tests/win32/test_*.sh) sources this file and calls win32_init with its own
# arguments:
#   KELPRA_EXE    the program
#   BIN_DIR       holds upx.exe (tests/fixtures/fake-upx.c) and kelpra-probe.exe
#   WINE_FOLDER   the Wine prefix's folder (scripts/wine-env.sh); its server is restarted
#                 so that it serves this display
#   ARTIFACTS_DIR where a screenshot is left (screenshot-windows.png; docs/ holds a copy)
# Every scenario starts in a folder of its own ($WORK_DIR) holding a.exe, "my file.exe",
# 日本語.exe, 表.exe and "sub dir" with x.exe and y.dll; $W is that folder as Windows
# names it.

WIN32_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$WIN32_DIR/../e2e/lib.sh"  # fail, note, wait_until, xdo, keys, menu, lines, screenshot,
                                   # start_xserver, start_window_manager, wait_kelpra_exit,
                                   # wait_exit, e2e_program_folder
source "$WIN32_DIR/../../scripts/wine-env.sh"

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

# A unix path as the Windows programs see it (Wine's drive Z: is the root).
win() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

# win32_init KELPRA_EXE BIN_DIR WINE_FOLDER ARTIFACTS_DIR: checks the arguments and the
# tools, makes the program folder and the files to start in, starts the display, a window
# manager, the Wine server serving that display and the probe.
win32_init()
{
    (($# == 4)) || fail "usage: $0 KELPRA_EXE BIN_DIR WINE_FOLDER ARTIFACTS_DIR"
    KELPRA_EXE=$1
    BIN_DIR=$(cd "$2" && pwd)
    WINE_FOLDER=$3
    ARTIFACTS=$4
    [[ -f "$KELPRA_EXE" ]] || fail "no program at $KELPRA_EXE"
    local f tool
    for f in upx.exe kelpra-probe.exe; do
        [[ -f "$BIN_DIR/$f" ]] || fail "no $f in $BIN_DIR"
    done
    for tool in Xvfb xdotool xwininfo iconv /usr/bin/python3; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --tests)"
    done
    /usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing (scripts/install-deps.sh --tests)"
    mkdir -p "$ARTIFACTS"

    trap win32_cleanup EXIT
    trap 'exit 1' INT TERM
    e2e_program_folder "$KELPRA_EXE" kelpra.exe "$BIN_DIR/upx.exe" upx.exe
    PACKER_END=$E2E_DIR/packer-end

    touch "$WORK_DIR/a.exe" "$WORK_DIR/my file.exe" "$WORK_DIR/日本語.exe" "$WORK_DIR/表.exe"
    mkdir "$WORK_DIR/sub dir"
    touch "$WORK_DIR/sub dir/x.exe" "$WORK_DIR/sub dir/y.dll"
    W=$(win "$WORK_DIR")

    start_xserver
    start_window_manager
    wine_env_display "$WINE_FOLDER" || fail "no Wine prefix"

    start_probe
}

# start_probe: the probe, answering. Now and then, under Wine, it ends at once before its
# first answer; it is then started again with a fresh Wine server.
start_probe()
{
    local attempt
    for attempt in 1 2 3; do
        coproc PROBE { exec "$WINE_ENV_LOADER" "$BIN_DIR/kelpra-probe.exe" 2>>"$ARTIFACTS/probe.log"; }
        PROBE_PID=$PROBE_PID
        if [[ -n "${PROBE[1]:-}" ]] && printf 'gone\n' >&"${PROBE[1]}" 2>/dev/null &&
            IFS= read -r -t 20 REPLY <&"${PROBE[0]:-}" && [[ "$REPLY" == ok ]]; then
            return 0
        fi
        if [[ -n "$PROBE_PID" ]]; then
            kill "$PROBE_PID" 2>/dev/null || true
            wait "$PROBE_PID" 2>/dev/null || true
        fi
        PROBE_PID=""
        echo "the probe ended before its first answer (attempt $attempt); see probe.log" >&2
        wine_env_display "$WINE_FOLDER" || fail "no Wine prefix"
    done
    fail "the probe does not start (see $ARTIFACTS/probe.log)"
}

# --- the probe ---------------------------------------------------------------------------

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

# drop FILE...: drags the files from an X drag source onto the pane.
drop()
{
    ask "point Memo1"
    /usr/bin/python3 "$WIN32_DIR/xdnd_drag.py" $REPLY "$@" || fail "the drop did not go through"
}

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
    expect other "#32770|Kelpra|$(esc "$(win "$INI")") に書き込めません." 10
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
