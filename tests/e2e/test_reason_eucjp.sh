# The system's reason in a locale whose character set is not UTF-8: under ja_JP.eucJP the
# pane reads the reason in Japanese, converted to the program's text, after the file it
# tried to start.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

# The locale, made for the test; the C library's Japanese messages come with Debian's
# libc-l10n.
mkdir -p "$E2E_DIR/locales"
if ! localedef -i ja_JP -f EUC-JP "$E2E_DIR/locales/ja_JP.eucJP" 2>/dev/null ||
    [[ ! -f /usr/share/locale/ja/LC_MESSAGES/libc.mo ]]; then
    echo "SKIP: no Japanese locale or messages here (Debian: locales, libc-l10n)"
    exit 77
fi

rm "$APP_DIR/upx"
start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LOCPATH="$E2E_DIR/locales" LC_ALL=ja_JP.eucJP LANGUAGE=
run_command v
wait_until 10 worker_done || fail "the run with no packer did not end"
want=$(lines ">upx -V" "" "$APP_DIR/upx: そのようなファイルやディレクトリはありません")
pane_is() { [[ "$(/usr/bin/python3 "$ATSPI" pane "$KELPRA_PID")" == "$want" ]]; }
wait_until 10 pane_is ||
    fail "the pane reads '$(/usr/bin/python3 "$ATSPI" pane "$KELPRA_PID" | paste -sd '|')', expected '${want//$'\n'/|}'"
expect_status "no packer" " upxの起動に失敗しました。" showing

menu f x
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
