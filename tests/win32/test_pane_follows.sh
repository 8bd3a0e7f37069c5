#!/usr/bin/env bash
# A long report ends in view: the pane, at its end when the run starts, shows the report's
# last line once it has come (the stand-in upx.exe prints 300 lines). Scrolled to its top
# by the user, it stays there.
source "$(dirname "$0")/lib.sh"
win32_init "$@"
long=$E2E_DIR/long.txt
for i in $(seq 1 300); do printf 'line %d\n' "$i"; done >"$long"

# in_view: the report has come, and the view shows the pane's last line (no pane is 40
# lines high here).
in_view()
{
    report_come() { ask "scroll Memo1"; ((${REPLY#* } > 300)); }
    wait_until 10 report_come || fail "the report did not come: $REPLY"
    local first=${REPLY% *} count=${REPLY#* }
    ((first > count - 40)) || fail "the view starts at line $first of $count"
}

# The stand-in takes a second, so that the cleared pane of a new run is seen first.
start_kelpra FAKE_UPX_STDOUT="$(win "$long")" FAKE_UPX_SLEEP=1
menu c v
in_view
ask "scrolltop Memo1"
expect "scroll Memo1" "0 302"

note "a second run: the cleared pane follows its report again"
menu c v
expect "scroll Memo1" "0 2"
in_view
exit_kelpra
echo "PASS"
