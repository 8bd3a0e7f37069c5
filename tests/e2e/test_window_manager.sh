# Under a window manager that draws a frame: the settings hold the outer bounds, frame
# included, and a start followed by Exit (or the window manager's close, Alt+F4) gives
# them back unchanged, start after start.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_window_manager

settings=$(lines "[Main]" "Left=100" "Top=50" "Height=400" "Width=700" "EditFileNameAdd=0")
printf '%s\n' "$settings" >"$INI"
for round in 1 2 3; do
    start_kelpra
    wait_until 5 outer_is "100 50 700 400" ||
        fail "start $round: frame at '$(outer_geometry)', expected '100 50 700 400'"
    if ((round == 2)); then keys alt+F4; else menu f x; fi
    wait_exit 10
    [[ "$(cat "$INI")" == "$settings" ]] || fail "start $round: settings became
$(cat "$INI")"
done
echo "PASS"
