#!/usr/bin/env bash
# A long report ends in view: the pane, at its end when the run starts, shows the report's
# last line once it has come (the stand-in upx.exe prints 300 lines). Scrolled to its top
# by the user, it stays there.
source "$(dirname "$0")/lib.sh"
win32_init "$@"
long=$E2E_DIR/long.txt
for i in $(seq 1 300); do printf 'line %d\n' "$i"; done >"$long"

start_kelpra FAKE_UPX_STDOUT="$(win "$long")"
menu c v
expect_like "text Memo1" "*line 300" 10
expect "scroll Memo1" end
ask "scrolltop Memo1"
expect "scroll Memo1" up

note "a second run: the cleared pane follows its report again"
menu c v
expect_like "text Memo1" "*line 300" 10
expect "scroll Memo1" end
exit_kelpra
echo "PASS"
