# Under a window manager: its close request asks the keyboard as it is at that moment
# (Shift held down while another window has the focus keeps Kelpra open and saves; Shift
# tapped and released before closes it), and sizes in the settings file that no screen
# can show still give a window that appears and can be closed.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v wmctrl >/dev/null || fail "wmctrl is missing (scripts/install-deps.sh --tests)"
start_window_manager

wm_close() { timeout 10 wmctrl -c Kelpra || fail "wmctrl could not close the window"; }
ini_saved() { grep -q -s '^EditFileNameAdd=0$' "$INI"; }

# Shift goes down while another program has the focus: Kelpra sees no key event at all.
start_kelpra
xmessage -geometry +900+600 other >/dev/null 2>&1 &
E2E_PIDS+=("$!")
other_up() { xdo search --onlyvisible --name '^xmessage$' >/dev/null; }
wait_until 5 other_up || fail "the other window did not appear"
focus_window "$(xdo search --onlyvisible --name '^xmessage$' | head -n 1)"
xdo keydown shift
wm_close
saved=0
wait_until 5 ini_saved && saved=1
sleep 0.5
xdo keyup shift
((saved)) || fail "a close with Shift held wrote no settings"
alive "$KELPRA_PID" || fail "the program ended on a close with Shift held"

note "tapped Shift"
# Shift tapped in Kelpra's own window, then the close: the program ends.
rm -f "$INI"
focus_window "$WINDOW"
keys shift shift
wm_close
wait_exit 10
ini_saved || fail "the plain close wrote no settings"

note "sizes"
# Sizes no screen can show: the least the platform maps, the most the screen offers. The
# least stays where it was saved; the most, as large as the screen, is put on it at its
# top left.
for case in "Height=0 Width=1;40;30" "Height=-5 Width=-2147483648;40;30" "Height=999999 Width=99999;0;0"; do
    IFS=';' read -r values left top <<<"$case"
    lines "[Main]" "Left=40" "Top=30" ${values} >"$INI"
    note "$values"
    start_kelpra
    read -r _ _ w h <<<"$(geometry "$WINDOW")"
    ((w >= 1 && h >= 1 && w <= 1280 && h <= 800)) || fail "$values: client area ${w}x$h"
    exit_kelpra
    height=$(sed -n 's/^Height=//p' "$INI")
    width=$(sed -n 's/^Width=//p' "$INI")
    ((height > 1 && height <= 800 + 100 && width >= 1 && width <= 1280 + 100)) ||
        fail "$values: saved as Height=$height Width=$width"
    grep -q "^Left=$left\$" "$INI" && grep -q "^Top=$top\$" "$INI" ||
        fail "$values: saved at another position than $left, $top:
$(cat "$INI")"
done
echo "PASS"
