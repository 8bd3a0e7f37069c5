# Shared helpers for the end-to-end tests: the real program on a private virtual X
# server, driven with xdotool and observed through files, exit codes and processes.
#
# A test script sources this file and calls e2e_init with its own arguments (the built
# program and the fixtures folder). Everything lives in one throw-away folder:
#   $APP_DIR   a copy of the program ($KELPRA) and the stand-in packer as "upx", so the
#              settings file ($INI) and the packer are the copy's own
#   $WORK_DIR  the folder the program is started in
#   $RECORD    where the stand-in packer records its working directory and arguments
# Whatever was started is ended on every way out.

set -u

E2E_PIDS=()     # processes to end on the way out, besides the program and the X server
XVFB_PID=""
KELPRA_PID=""
WINDOW=""

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

note() { echo "-- $*"; }

# skip WHY: the test cannot run here; ctest counts it as skipped (exit code 77).
skip()
{
    echo "SKIP: $*"
    exit 77
}

# real_packer FILE: $REAL_PACKER, the real packer's FILE (upx or upx.exe, UPX 4.2.3) from
# the folder $KELPRA_PACKER_DIR, else ../shared/packer beside the sources; the test skips
# where it is absent.
real_packer()
{
    local folder=${KELPRA_PACKER_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/../shared/packer}
    REAL_PACKER=$folder/$1
    [[ -f "$REAL_PACKER" ]] ||
        skip "no real packer at $REAL_PACKER (KELPRA_PACKER_DIR names the folder holding $1)"
}

# Unsets whatever the stand-in packer acts on: every variable named FAKE_UPX_*.
clear_stand_in_variables() { unset "${!FAKE_UPX_@}"; }

# e2e_program_folder PROGRAM NAME PACKER PACKER_NAME: the throw-away folder $E2E_DIR with
# the program folder $APP_DIR (a copy of PROGRAM as NAME, $KELPRA, with the stand-in
# PACKER beside it as PACKER_NAME), the folder to start in $WORK_DIR and the packer's
# $RECORD; the stand-in's variables cleared.
e2e_program_folder()
{
    # Resolved, as the packer reports its working directory with links resolved.
    E2E_DIR=$(cd "$(mktemp -d)" && pwd -P)
    APP_DIR=$E2E_DIR/app
    WORK_DIR=$E2E_DIR/work
    RECORD=$E2E_DIR/record
    mkdir -p "$APP_DIR" "$WORK_DIR"
    cp "$1" "$APP_DIR/$2"
    cp "$3" "$APP_DIR/$4"
    KELPRA=$APP_DIR/$2
    INI=$APP_DIR/kelpra.INI
    clear_stand_in_variables
}

e2e_cleanup()
{
    local code=$?
    local pid
    if [[ -n "$KELPRA_PID" ]] && kill -0 "$KELPRA_PID" 2>/dev/null; then
        kill -KILL "$KELPRA_PID" 2>/dev/null
        wait "$KELPRA_PID" 2>/dev/null
    fi
    for pid in "${E2E_PIDS[@]}"; do
        # A shell script's children too: ending the shell alone would leave them behind.
        local children=()
        mapfile -t children < <(ps -o pid= --ppid "$pid" 2>/dev/null | tr -d ' ')
        kill -KILL "${children[@]}" "$pid" 2>/dev/null
    done
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if ((code != 0)) && [[ -s "${E2E_DIR:-}/kelpra.err" ]]; then
        echo "--- standard error of the program:" >&2
        tail -n 40 "$E2E_DIR/kelpra.err" >&2
    fi
    [[ -n "${E2E_DIR:-}" ]] && rm -rf "$E2E_DIR"
    exit "$code"
}

# e2e_init PROGRAM FIXTURES: the throw-away folder, its copies, and the X server.
e2e_init()
{
    (($# == 2)) || fail "usage: $0 <built kelpra> <fixtures folder>"
    local program=$1 fixtures=$2
    [[ -x "$program" ]] || fail "no program at $program"
    [[ -f "$fixtures/fake-upx" ]] || fail "no stand-in packer in $fixtures"
    # Absolute, as the program runs in another folder and reads the leak suppressions.
    fixtures=$(cd "$fixtures" && pwd)
    local tool
    for tool in Xvfb xdotool xwininfo xkbcomp ps; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --tests)"
    done

    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    e2e_program_folder "$program" kelpra "$fixtures/fake-upx" upx
    chmod +x "$APP_DIR/upx"
    mkdir -p "$E2E_DIR/runtime"
    chmod 700 "$E2E_DIR/runtime"

    # Leaks are looked for, but for what the system libraries keep on purpose.
    export LSAN_OPTIONS=suppressions=$fixtures/lsan.supp
    export XDG_RUNTIME_DIR=$E2E_DIR/runtime
    # Qt's file dialog keeps its state there (view mode, folders visited): each test starts
    # from none, whatever ran before, and the user's own is left alone.
    export XDG_CONFIG_HOME=$E2E_DIR/config
    export FAKE_UPX_RECORD=$RECORD
    export LC_ALL=C.UTF-8
    start_xserver
    # The accessibility bus, started on demand by the session bus, puts its socket in the
    # runtime folder it is given; with none, under the home folder, where another test
    # running at the same time would take it over.
    if [[ -n "${KELPRA_E2E_OWN_BUS:-}" ]]; then
        dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR ||
            fail "could not hand the session bus this test's display and runtime folder"
    fi
}

# with_accessibility_bus ARG...: runs the calling test again, with the same arguments, on
# a session bus of its own, where the accessibility bus (AT-SPI) starts on demand as on a
# desktop; the program's side of it is on with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
# $ATSPI is the helper that reads the program as a screen reader does (atspi.py).
with_accessibility_bus()
{
    ATSPI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi.py
    [[ -n "${KELPRA_E2E_OWN_BUS:-}" ]] && return 0
    command -v dbus-run-session >/dev/null || fail "dbus-run-session is missing (scripts/install-deps.sh --tests)"
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "at-spi2-core is missing (scripts/install-deps.sh --tests)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (scripts/install-deps.sh --tests)"
    KELPRA_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
}

# status_now: the status bar through AT-SPI: its text, then its notification's name and
# whether it shows, one a line.
status_now() { /usr/bin/python3 "$ATSPI" status "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }

# expect_status WHEN TEXT STATE: waits for the bar to read TEXT, and its notification to
# carry it and be in STATE ("showing" or "hidden").
expect_status()
{
    local want
    want=$(lines "$2" "$2" "$3")
    status_is() { [[ "$(status_now)" == "$want" ]]; }
    wait_until 10 status_is || fail "$1: the status bar reads '$(status_now | paste -sd '|')', expected '${want//$'\n'/|}'"
}

# relocate_program FOLDER NAME: moves the program and the packer to $E2E_DIR/FOLDER and
# renames the program to NAME (before it is started).
relocate_program()
{
    local folder=$E2E_DIR/$1
    mv "$APP_DIR" "$folder"
    APP_DIR=$folder
    [[ "$2" == kelpra ]] || mv "$APP_DIR/kelpra" "$APP_DIR/$2"
    KELPRA=$APP_DIR/$2
    INI=$APP_DIR/${2%.*}.INI
}

# start_window_manager: openbox on our display, drawing frames and serving close requests.
start_window_manager()
{
    command -v openbox >/dev/null || fail "openbox is missing (scripts/install-deps.sh --tests)"
    openbox >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_PIDS+=("$!")
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 10 wm_ready || fail "the window manager did not start"
}

# A display of our own: the server picks a free number and tells it through a pipe.
start_xserver()
{
    local fifo=$E2E_DIR/displayfd number=""
    mkfifo "$fifo"
    # No reset when the last client goes: the keys bound below must stay.
    Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$E2E_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    read -r -t 10 number <"$fifo" || true
    [[ "$number" =~ ^[0-9]+$ ]] || {
        cat "$E2E_DIR/xvfb.log" >&2
        fail "the X server did not start"
    }
    export DISPLAY=:$number
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds; false when time runs out.
wait_until()
{
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# xdotool that cannot hang the test.
xdo() { timeout 10 xdotool "$@"; }

# launch_kelpra [NAME=VALUE...] [-- ARG...]: starts the copy in $WORK_DIR with those variables
# added to its environment and those arguments ($KELPRA_PID), waiting for nothing.
launch_kelpra()
{
    local vars=() args=()
    while (($#)) && [[ "$1" != -- ]]; do vars+=("$1"); shift; done
    (($#)) && shift && args=("$@")
    (cd "$WORK_DIR" && exec env "${vars[@]}" "$KELPRA" "${args[@]}") >"$E2E_DIR/kelpra.out" 2>"$E2E_DIR/kelpra.err" &
    KELPRA_PID=$!
}

# wait_main_window: waits for the program's window ($WINDOW) and gives it the input focus.
wait_main_window()
{
    WINDOW=$(xdo search --sync --onlyvisible --name '^Kelpra$' | head -n 1)
    [[ -n "$WINDOW" ]] || fail "no visible window titled Kelpra appeared"
    focus_window "$WINDOW"
}

# start_kelpra [NAME=VALUE...] [-- ARG...]: launch_kelpra, then wait_main_window.
start_kelpra()
{
    launch_kelpra "$@"
    wait_main_window
}

# No window manager: the focus is set directly (XSetInputFocus).
focus_window()
{
    xdo windowfocus --sync "$1" || fail "could not give window $1 the focus"
}

# keys KEY...: one key (combination) after the other, each as its own stroke.
keys()
{
    local key
    for key in "$@"; do
        xdo key "$key" || fail "xdotool key $key failed"
    done
}

# menu MENU ITEM: opens a menu by its mnemonic (Alt+MENU) and chooses ITEM by its own.
menu() { keys "alt+$1" "$2"; }

# type_text TEXT: types UTF-8 text into the focused control.
type_text()
{
    bind_keysyms "$1"
    xdo type --delay 20 -- "$1" || fail "xdotool type failed"
}

# bind_keysyms TEXT: gives every character of TEXT beyond ASCII a key of its own. For a
# character that no key has, xdotool binds a spare key for a moment and unbinds it right
# after the stroke; a program that looks up the changed keyboard map only after that
# gets another character or none. Bound once and for good, the map is stable.
BOUND_KEYSYMS=" "
bind_keysyms()
{
    local ch sym wanted=""
    while IFS= read -r ch; do
        [[ -n "$ch" ]] || continue
        sym=$(printf 'U%04X' "'$ch")
        [[ "$BOUND_KEYSYMS" == *" $sym "* ]] || wanted+="$sym "
    done < <(printf '%s' "$1" | grep -o '[^ -~]' | sort -u)
    [[ -n "$wanted" ]] || return 0
    local map=$E2E_DIR/keymap.xkb
    xkbcomp -w 0 -xkb "$DISPLAY" "$map" || fail "could not read the keyboard map"
    # Keys named in the key codes but given no symbols are free.
    awk -v syms="$wanted" '
        /^xkb_keycodes/ { section = "keycodes" }
        /^xkb_symbols/ { section = "symbols" }
        section == "keycodes" && match($0, /^ *<I[0-9]+> *=/) {
            free[++n] = substr($0, index($0, "<"), index($0, ">") - index($0, "<") + 1)
        }
        section == "symbols" {
            rest = $0
            while (match(rest, /<[A-Za-z0-9+-]+>/)) {
                used[substr(rest, RSTART, RLENGTH)] = 1
                rest = substr(rest, RSTART + RLENGTH)
            }
            if ($0 == "};") {
                count = split(syms, list, " ")
                j = 1
                for (i = 1; i <= n && j <= count; i++)
                    if (!(free[i] in used)) printf "    key %s { [ %s ] };\n", free[i], list[j++]
                if (j <= count) { print "no free key left for " list[j] > "/dev/stderr"; exit 1 }
                section = ""
            }
        }
        { print }' "$map" >"$map.new" || fail "could not bind keys for $wanted"
    xkbcomp -w 0 "$map.new" "$DISPLAY" || fail "could not load the keyboard map"
    BOUND_KEYSYMS+="$wanted"
}

# geometry WINDOW: "LEFT TOP WIDTH HEIGHT" of the window on the screen.
geometry()
{
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# drop_on_window FILE...: the files dragged from an X drag source, as a file manager
# offers them (text/uri-list), and dropped on the middle of Kelpra's window.
drop_on_window()
{
    /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
        fail "python3-xlib is missing (scripts/install-deps.sh --tests)"
    local x y w h
    read -r x y w h <<<"$(geometry "$WINDOW")"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../win32/xdnd_drag.py" $((x + w / 2)) $((y + h / 2)) "$@" ||
        fail "the drop did not go through"
}

# outer_geometry: "LEFT TOP WIDTH HEIGHT" of the main window's frame under a window
# manager: its client area widened by the extents the window manager reports.
outer_geometry()
{
    local extents l r t b x y w h
    extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [[ -n "$extents" ]] || return 1
    read -r l r t b <<<"$extents"
    read -r x y w h <<<"$(geometry "$WINDOW")"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
outer_is() { [[ "$(outer_geometry)" == "$1" ]]; }

# expect_geometry WHAT "LEFT TOP WIDTH HEIGHT": waits briefly for the window to get there.
expect_geometry()
{
    local what=$1 want=$2
    geometry_is() { [[ "$(geometry "$WINDOW")" == "$want" ]]; }
    wait_until 5 geometry_is || fail "$what: window at '$(geometry "$WINDOW")', expected '$want' (left top width height)"
}

# Windows of the program besides the main window: a dialog or box, its popups.
other_windows() { xdo search --onlyvisible --pid "$KELPRA_PID" | grep -v -x "$WINDOW"; }
other_window_open() { [[ -n "$(other_windows)" ]]; }
other_windows_closed() { [[ -z "$(other_windows)" ]]; }

# wait_other_window WHAT: waits for a second window ($OTHER_WINDOW) and focuses it.
wait_other_window()
{
    # Qt's first file dialog takes seconds with the sanitizers, more beside another test.
    wait_until 10 other_window_open || fail "no $1 opened"
    OTHER_WINDOW=$(other_windows | head -n 1)
    focus_window "$OTHER_WINDOW"
}

# close_other_windows KEY: presses KEY until the program's other windows are gone (a
# first press may only close a completion list), then gives the main window the focus
# back: with no window manager, nobody else does.
close_other_windows()
{
    local _
    for _ in 1 2 3; do
        keys "$1"
        wait_until 2 other_windows_closed && break
    done
    other_windows_closed || fail "the program's other window did not close on $1"
    focus_window "$WINDOW"
}

alive()
{
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ -n "$state" && "$state" != Z* ]]
}

kelpra_gone() { ! alive "$KELPRA_PID"; }

# wait_kelpra_exit SECONDS: waits for the program to end; its exit code in $KELPRA_CODE.
wait_kelpra_exit()
{
    wait_until "$1" kelpra_gone || fail "the program did not end within $1 s"
    KELPRA_CODE=0
    wait "$KELPRA_PID" || KELPRA_CODE=$?
    KELPRA_PID=""
}

# The program ended by itself with exit code 0 and no sanitizer report.
expect_clean_exit()
{
    ((KELPRA_CODE == 0)) || fail "exit code $KELPRA_CODE, expected 0"
    if grep -E -q 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$E2E_DIR/kelpra.err"; then
        fail "sanitizer report on standard error"
    fi
}

# wait_exit SECONDS: the program ends by itself within SECONDS, with exit code 0 and no
# sanitizer report.
wait_exit()
{
    wait_kelpra_exit "$1"
    expect_clean_exit
}

# exit_kelpra: File > Exit by the mnemonics, and the program ends so within 10 s.
exit_kelpra()
{
    menu f x
    wait_exit 10
}

# The packer processes the program runs (its children), one id a line.
packer_pids() { ps -o pid= --ppid "$KELPRA_PID" 2>/dev/null | tr -d ' '; }

thread_count() { ls "/proc/$KELPRA_PID/task" 2>/dev/null | wc -l; }

# run_command KEY: chooses Command > KEY by its mnemonic, noting first how many threads
# the program has: the run's worker adds one until its output has reached the window.
run_command()
{
    THREADS_BEFORE=$(thread_count)
    menu c "$1"
}

worker_done() { (($(thread_count) <= THREADS_BEFORE)); }

# wait_record EXPECTED: waits until the packer's record holds exactly these lines, then
# (while the program runs) until the run's worker has ended, so the Command menu is
# back for the next command. Clears the record for the next run.
wait_record()
{
    local want=$1
    record_is() { [[ -f "$RECORD" && "$(cat "$RECORD")" == "$want" ]]; }
    if ! wait_until 10 record_is; then
        echo "expected record:" >&2
        printf '%s\n' "$want" | sed 's/^/    /' >&2
        echo "actual record:" >&2
        if [[ -f "$RECORD" ]]; then sed 's/^/    /' "$RECORD" >&2; else echo "    (none: the packer did not run)" >&2; fi
        fail "the packer's record differs"
    fi
    if [[ -n "$KELPRA_PID" ]]; then
        wait_until 10 worker_done || fail "the run did not end"
    fi
    rm -f "$RECORD"
}

# lines LINE...: the lines joined as a file's content would read.
lines() { printf '%s\n' "$@"; }

# screenshot WINDOW FILE: a picture of the window (ImageMagick's import), checked to show
# the whole window and more than a few colours (not an empty window).
screenshot()
{
    command -v import >/dev/null || fail "import is missing (scripts/install-deps.sh --tests)"
    local width height got
    rm -f "$2"
    import -window "$1" "$2" || fail "import could not take the screenshot"
    read -r _ _ width height <<<"$(geometry "$1")"
    got=$(identify -format '%w %h %k' "$2") || fail "no picture at $2"
    [[ "${got% *}" == "$width $height" ]] || fail "screenshot is ${got% *}, the window $width $height"
    ((${got##* } > 16)) || fail "screenshot has ${got##* } colours: an empty window?"
    note "screenshot at $2"
}
