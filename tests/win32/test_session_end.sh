#!/usr/bin/env bash
# The packer's error lines follow its output in the pane; then the session ends under the
# program (logoff or shut-down), which saves the settings as an exit does.
source "$(dirname "$0")/lib.sh"
win32_init "$@"

start_kelpra FAKE_UPX_STDERR="upx: a.exe: AlreadyPackedException: already packed by UPX"
note "the packer's error lines follow its output in the pane"
menu c v
expect_text Memo1 ">upx -V"$'\r\n\r\n'"upx: a.exe: AlreadyPackedException: already packed by UPX" 10
expect_text StatusBar1 " upxの出力を取得できませんでした。"

note "logoff or shut-down saves the settings as an exit does"
xdo windowmove "$WINDOW" 150 110
wait_until 5 moved || fail "the window did not move"
ask bounds
read -r left top width height <<<"$REPLY"
"$WINE_ENV_LOADER" wineboot --end-session --shutdown >/dev/null 2>&1 || true
wait_kelpra_exit 10  # ended by the system, with whatever code it gives
expect_saved_bounds "$left" "$top" "$width" "$height"
echo "PASS"
