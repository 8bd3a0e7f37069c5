# A settings file that cannot be written: Exit shows one error box, titled as the window is
# and giving the system's reason, and once it is dismissed the program ends with exit code
# 0; the file is left as it was.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

before=$(lines "[Main]" "Left=300" "; kept as it is")
printf '%s\n' "$before" >"$INI"
chmod 0444 "$INI"

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
read -r left _ <<<"$(geometry "$WINDOW")"
((left == 300)) || fail "window at left $left, expected 300 from the settings file"

menu f x
wait_other_window "error box on exit"
title=$(xdotool getwindowname "$OTHER_WINDOW")
[[ "$title" == "Kelpra" ]] || fail "error box titled '$title', expected 'Kelpra'"
# The system's reason after the path (the test runs in the C.UTF-8 locale).
box_text() { /usr/bin/python3 "$ATSPI" labels "$KELPRA_PID" 2>>"$E2E_DIR/atspi.err"; }
reason_said() { [[ "$(box_text)" == *"$INI に書き込めません: Permission denied."* ]]; }
wait_until 10 reason_said || fail "the box says: $(box_text)"
keys Return
wait_exit 10
[[ "$(cat "$INI")" == "$before" ]] || fail "the settings file changed:
$(cat "$INI")"
echo "PASS"
