#!/usr/bin/env bash
# Closing while maximized: a window moved, then maximized, saves on Exit the bounds it
# comes back to (not the maximized frame, which stands off the screen's edges), and opens
# there next time.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

rm -f "$INI"
start_kelpra
xdo windowmove "$WINDOW" 300 200
wait_until 5 moved || fail "the window did not move"
ask bounds
normal=$REPLY
read -r left top width height <<<"$normal"
ask maximize
expect zoomed yes
not_normal() { ask bounds; [[ "$REPLY" != "$normal" ]]; }
wait_until 5 not_normal || fail "the window did not grow when maximized"
menu f x
wait_exit 10
expect_saved_bounds "$left" "$top" "$width" "$height"
start_kelpra
expect bounds "$normal"
expect zoomed no
menu f x
wait_exit 10
echo "PASS"
