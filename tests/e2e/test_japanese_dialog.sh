# Qt's own words follow the desktop's language: on a Japanese desktop (LANG=ja_JP.UTF-8)
# the open dialog's buttons read Japanese, as a screen reader finds them.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

dialog_buttons() { /usr/bin/python3 "$ATSPI" buttons "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err" | sort; }

start_kelpra LC_ALL= LANG=ja_JP.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
keys alt+n Tab space
wait_other_window 'dialog from the "..." button'
want=$(lines "キャンセル" "開く(O)" | sort)
buttons_read() { [[ "$(dialog_buttons | grep -xF -f <(printf '%s\n' "$want"))" == "$want" ]]; }
wait_until 10 buttons_read || fail "the dialog's buttons read '$(dialog_buttons | paste -sd '|')', expected '${want//$'\n'/|}' among them"
close_other_windows Escape

exit_kelpra
echo "PASS"
