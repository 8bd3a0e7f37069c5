# A settings file far too large to be one (a sparse file of a terabyte): one error box
# says so as the program starts, and once it is dismissed the window goes on at its
# design bounds; Exit shows no second box, the program ends with exit code 0, and the
# file is left as it was.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

truncate -s 1T "$INI" || fail "could not make a sparse settings file"
# Size, the times of its last change and the blocks it takes: any write changes one.
file_state() { stat -c '%s|%y|%z|%b' "$INI"; }
before=$(file_state)

launch_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
box_open() { [[ -n "$(xdo search --onlyvisible --pid "$KELPRA_PID" --name '^Kelpra$')" ]]; }
wait_until 10 box_open || {
    alive "$KELPRA_PID" || fail "the program ended before any box showed"
    fail "no box titled Kelpra appeared"
}
BOX=$(xdo search --onlyvisible --pid "$KELPRA_PID" --name '^Kelpra$' | head -n 1)
box_text() { /usr/bin/python3 "$ATSPI" labels "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
want="$INI は大きすぎて設定ファイルとして使えません."
box_reads() { [[ "$(box_text)" == "$want" ]]; }
wait_until 10 box_reads || fail "the box reads '$(box_text)', expected '$want'"

note "dismissed with the keyboard, the window goes on"
focus_window "$BOX"
keys Return
wait_main_window
wait_until 5 other_windows_closed || fail "another window is open beside the main one: a second box?"
read -r left top width _ <<<"$(geometry "$WINDOW")"
[[ "$left $top $width" == "245 131 536" ]] || fail "window at $left,$top width $width, expected 245,131 width 536"

menu f x
wait_until 10 kelpra_gone || {
    other_window_open && fail "a second box showed on Exit: '$(box_text)'"
}
wait_exit 1
[[ "$(file_state)" == "$before" ]] ||
    fail "the settings file changed: '$(file_state)', was '$before' (size|modified|changed|blocks)"
echo "PASS"
