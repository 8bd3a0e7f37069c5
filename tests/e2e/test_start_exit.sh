# Start-up with no settings file and File > Exit: where the window appears, the exit
# code, and the settings file written on the way out; arguments change nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The program reads no arguments, and neither does its toolkit: with these, Qt would show
# nothing on this display, or mirror the window.
start_kelpra -- -platform offscreen -reverse
# No window manager, so no frame: the outer corner is the window's own.
read -r left top width height <<<"$(geometry "$WINDOW")"
[[ "$left $top $width" == "245 131 536" ]] || fail "window at $left,$top width $width, expected 245,131 width 536"
# The client area is 346 high; the menu bar comes on top of it.
((height > 346)) || fail "window height $height, expected more than the 346 of the client area"

xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no icon"

# Mirrored, the menu bar would begin at the right edge and the File menu open there.
keys alt+f
wait_other_window "File menu"
read -r menu_left _ <<<"$(geometry "$OTHER_WINDOW")"
((menu_left - left < width / 4)) || fail "the File menu opens at $menu_left, in a window from $left to $((left + width)): mirrored?"
keys x
wait_exit 10
[[ -f "$INI" ]] || fail "no settings file $INI after Exit"
want=$(lines "[Main]" "Left=245" "Top=131" "Height=$height" "Width=536" "EditFileNameAdd=0")
[[ "$(cat "$INI")" == "$want" ]] || fail "settings file:
$(cat "$INI")
expected:
$want"
echo "PASS"
