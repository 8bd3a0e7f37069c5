# The status line as a screen reader meets it through AT-SPI: the status bar's text and
# its notification child, at start, after a refused command and around a run; each change
# of the bar's text, and each announcement (a notification of its own shown): a refusal,
# a run's start and its end, also an end that leaves the line blank. The announcements
# stay readable, each with its own words, after the line has changed.
source "$(dirname "$0")/lib.sh"
with_accessibility_bus "$@"
e2e_init "$@"

EVENTS=$E2E_DIR/events
/usr/bin/python3 "$ATSPI" watch "$EVENTS" 2>"$E2E_DIR/watch.err" &
E2E_PIDS+=("$!")
watching() { [[ -s "$EVENTS" ]]; }
wait_until 10 watching || fail "the AT-SPI listener did not start: $(cat "$E2E_DIR/watch.err")"

# expect_announced WHAT LINE...: the listener heard these lines, in this order, since the
# last check.
expect_announced()
{
    local what=$1
    shift
    local want
    want=$(lines "$@")
    announced() { [[ "$(grep -vx ready "$EVENTS")" == "$want" ]]; }
    wait_until 5 announced || fail "$what was not announced as expected; heard: $(grep -vx ready "$EVENTS" | paste -sd '|')"
    : >"$EVENTS"
}

# press ITEM: chooses the menu item of that name through AT-SPI. Keys are no good here:
# with a listener on the bus, Qt 6.4 holds each key until the bus has seen it, and the
# first keys after the start can miss the menu.
press() { /usr/bin/python3 "$ATSPI" press "$KELPRA_PID" "$1" 2>>"$E2E_DIR/atspi.err" || fail "could not choose $1"; }

ASK=" ファイル名を指定してください。"
RUNNING=" upxの実行中..."
FINISHED="upxの実行が終わりました。"

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 FAKE_UPX_SLEEP=0.5
expect_status "at start" "" hidden

note "a command refused for want of a file name"
press "圧縮(C)"
expect_status "after a refused command" "$ASK" showing
expect_announced "the refusal" "insert  " "insert $ASK" "shown ${ASK# }"

note "a run: the line says so, and is blank again once it has ended; its end is heard"
THREADS_BEFORE=$(thread_count)
press "バージョン(V)"
expect_announced "the run" "insert  " "insert $RUNNING" "shown ${RUNNING# }" "insert  " "shown $FINISHED"
wait_record "$(lines "$WORK_DIR" -V)"
expect_status "after the run" " " hidden
# Read late, each announcement still says what it said.
[[ "$(/usr/bin/python3 "$ATSPI" notes "$KELPRA_PID")" == "$(lines "${ASK# }" "${RUNNING# }" "$FINISHED")" ]] ||
    fail "the announcements read late: $(/usr/bin/python3 "$ATSPI" notes "$KELPRA_PID" | paste -sd '|')"

note "a run that ends with an error: its end is heard with the exit status"
THREADS_BEFORE=$(thread_count)
cp "$APP_DIR/upx" "$APP_DIR/stand-in"
printf '#!/bin/sh
FAKE_UPX_EXIT=2 exec "%s" "$@"
' "$APP_DIR/stand-in" >"$APP_DIR/upx"
press "バージョン(V)"
ERROR="upxはエラーで終了しました（終了コード 2）。"
expect_announced "the run with an error" "insert $RUNNING" "shown ${RUNNING# }" "insert  $ERROR" "shown $ERROR"
wait_record "$(lines "$WORK_DIR" -V)"

note "a long run: the time goes on on the line, read as the bar's text and never heard"
printf '#!/bin/sh
FAKE_UPX_SLEEP=2.5 exec "%s" "$@"
' "$APP_DIR/stand-in" >"$APP_DIR/upx"
press "バージョン(V)"
expect_announced "the long run" "insert  " "insert $RUNNING" "shown ${RUNNING# }" "insert $RUNNING 0:01" \
    "insert $RUNNING 0:02" "insert  " "shown $FINISHED"
wait_record "$(lines "$WORK_DIR" -V)"

press "終了(X)"
wait_exit 10
echo "PASS"
