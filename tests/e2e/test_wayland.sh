# On a Wayland session alone (weston with a headless output, no XWayland, no X display
# for the program): the window shows at the size saved under X11, and the settings keep
# the X11 position, which Wayland does not tell, and the size, so that the next X11
# session opens the window exactly where and as large as before. The Wayland output is
# smaller than the X11 screen, so that the window is moved to lie wholly on it: a position
# that Wayland neither applies nor tells, and that must not be saved over the X11 one.
source "$(dirname "$0")/lib.sh"
# File > Exit is chosen through AT-SPI: weston takes no input from outside.
with_accessibility_bus "$@"
e2e_init "$@"
command -v weston >/dev/null || skip "weston is missing (scripts/install-deps.sh --tests)"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is missing (package weston)"
command -v convert >/dev/null || fail "convert is missing (scripts/install-deps.sh --tests)"
start_window_manager

SETTINGS=$(lines "[Main]" "Left=100" "Top=50" "Height=400" "Width=700" "EditFileNameAdd=0")
printf '%s\n' "$SETTINGS" >"$INI"

# x11_round WHAT: the program under X11 opens at the saved bounds and, closed, leaves the
# settings as they were.
x11_round()
{
    start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    wait_until 5 outer_is "100 50 700 400" ||
        fail "$1: frame at '$(outer_geometry)', expected '100 50 700 400'"
    menu f x
    wait_kelpra_exit 10
    expect_clean_exit
    [[ "$(cat "$INI")" == "$SETTINGS" ]] || fail "$1: the settings became
$(cat "$INI")"
}

note "X11: the saved bounds"
x11_round "under X11"

note "Wayland alone: the window shows at the saved size"
# A black desktop without a panel, so that the window is all that a screenshot shows.
cat >"$E2E_DIR/weston.ini" <<'INI'
[shell]
background-color=0xff000000
panel-position=none
INI
WAYLAND_SOCKET_NAME=kelpra-e2e
# --debug lets weston-screenshooter take the screen; no --xwayland: no X server for the
# program to fall back on.
weston --backend=headless-backend.so --use-pixman --width=760 --height=440 --debug \
    --idle-time=0 --socket="$WAYLAND_SOCKET_NAME" --config="$E2E_DIR/weston.ini" \
    >"$E2E_DIR/weston.log" 2>&1 &
E2E_PIDS+=("$!")
weston_ready() { [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" ]]; }
wait_until 10 weston_ready || skip "weston could not start: $(tail -n 3 "$E2E_DIR/weston.log" | paste -sd ' ')"

# The stacks of what is allocated unwound in full: Mesa's EGL keeps a block that only such a
# stack tells apart from a leak of Kelpra's (tests/fixtures/lsan.supp).
launch_kelpra -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
# The size of what stands out of the black desktop: the window, with the title bar that Qt
# draws on Wayland.
SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"
shown_size()
{
    rm -f "$SHOTS"/*.png
    (cd "$SHOTS" && env -u DISPLAY WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" weston-screenshooter) \
        >/dev/null 2>&1 || return 1
    local shot=("$SHOTS"/*.png)
    [[ -f "${shot[0]}" ]] || return 1
    convert "${shot[0]}" -trim -format '%w %h' info: 2>/dev/null
}
shown_as_saved() { alive "$KELPRA_PID" && [[ "$(shown_size)" == "700 400" ]]; }
wait_until 20 shown_as_saved || {
    alive "$KELPRA_PID" || fail "the program ended on Wayland: $(tail -n 3 "$E2E_DIR/kelpra.err" | paste -sd ' ')"
    fail "on Wayland the screen shows '$(shown_size)' (width height), expected '700 400'"
}
/usr/bin/python3 "$ATSPI" press "$KELPRA_PID" "終了(X)" 2>>"$E2E_DIR/atspi.err" ||
    fail "could not choose File > Exit: $(cat "$E2E_DIR/atspi.err")"
wait_kelpra_exit 10
expect_clean_exit
# Wayland tells no position: the one saved under X11 stays; the size is the same.
[[ "$(cat "$INI")" == "$SETTINGS" ]] || fail "Wayland: the settings became
$(cat "$INI")"

note "X11 again: where and as large as before"
x11_round "back under X11"
echo "PASS"
