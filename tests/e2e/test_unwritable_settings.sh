# A settings file that cannot be written: Exit shows one error box, and once it is
# dismissed the program ends with exit code 0; the file is left as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

before=$(lines "[Main]" "Left=300" "; kept as it is")
printf '%s\n' "$before" >"$INI"
chmod 0444 "$INI"

start_kelpra
read -r left _ <<<"$(geometry "$WINDOW")"
((left == 300)) || fail "window at left $left, expected 300 from the settings file"

menu f x
wait_other_window "error box on exit"
title=$(xdotool getwindowname "$OTHER_WINDOW")
[[ "$title" == "kelpra" ]] || fail "error box titled '$title', expected 'kelpra'"
keys Return
wait_exit 10
[[ "$(cat "$INI")" == "$before" ]] || fail "the settings file changed:
$(cat "$INI")"
echo "PASS"
