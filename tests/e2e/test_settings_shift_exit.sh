# A settings file places and sizes the window; Exit with Shift held saves the settings
# and keeps the program running; a plain Exit afterwards ends it and saves again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

lines "[Main]" "Left=100" "Top=50" "Width=700" "Height=400" >"$INI"
start_kelpra
expect_geometry "loaded settings" "100 50 700 400"

# Moved by hand (no window manager to do it): a save takes the window where it is now.
xdo windowmove "$WINDOW" 300 200
expect_geometry "after the move" "300 200 700 400"
focus_window "$WINDOW"

keys alt+f
xdo keydown shift
keys x
ini_saved() { grep -q '^EditFileNameAdd=0$' "$INI"; }
saved=0
wait_until 5 ini_saved && saved=1
xdo keyup shift
((saved)) || fail "Exit with Shift held wrote no settings:
$(cat "$INI")"
want=$(lines "[Main]" "Left=300" "Top=200" "Width=700" "Height=400" "EditFileNameAdd=0")
[[ "$(cat "$INI")" == "$want" ]] || fail "settings after Exit with Shift:
$(cat "$INI")
expected (keys kept in their place, the new one added):
$want"
# Give a close that was not refused the time to show.
sleep 0.5
alive "$KELPRA_PID" || fail "the program ended on Exit with Shift held"
[[ -n "$(xdo search --onlyvisible --name '^Kelpra$')" ]] || fail "the window went away on Exit with Shift held"

xdo windowmove "$WINDOW" 310 210
expect_geometry "after the second move" "310 210 700 400"
focus_window "$WINDOW"
exit_kelpra
want=$(lines "[Main]" "Left=310" "Top=210" "Width=700" "Height=400" "EditFileNameAdd=0")
[[ "$(cat "$INI")" == "$want" ]] || fail "settings after the plain Exit:
$(cat "$INI")
expected:
$want"
echo "PASS"
