# The status line as a screen reader meets it through AT-SPI: the status bar's text and
# its notification child, at start, after a refused command and around a run, and the
# announcement of each change (the bar's text inserted, the notification shown).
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

start_kelpra QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 FAKE_UPX_SLEEP=0.5
expect_status "at start" "" hidden

note "a command refused for want of a file name"
press "圧縮(C)"
expect_status "after a refused command" "$ASK" showing
expect_announced "the refusal" "insert  " "insert $ASK" "shown $ASK"

note "a run: the line says so, and is blank again once it has ended"
THREADS_BEFORE=$(thread_count)
press "バージョン(V)"
expect_announced "the run" "insert  " "hidden" "insert $RUNNING" "shown $RUNNING" "insert  " "hidden"
wait_record "$(lines "$WORK_DIR" -V)"
expect_status "after the run" " " hidden

press "終了(X)"
wait_exit 10
echo "PASS"
