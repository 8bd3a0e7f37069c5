# What a blind user hears, with a real screen reader: Orca, speaking through
# speech-dispatcher (eSpeak NG) into a silent sound device, its speech read from its
# debug log. A refused command is spoken; so are the start of a run that takes a few
# seconds and its end, each in its own words, also when the line has changed by the time
# they are read, and an end with the packer's error exit status.
# Skips where Orca or speech-dispatcher is not installed.
source "$(dirname "$0")/lib.sh"
for tool in orca speech-dispatcher; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh --tests)"
done
with_accessibility_bus "$@"
e2e_init "$@"

# Speech goes to ALSA's null device: the voice runs, no sound card is needed.
export HOME=$E2E_DIR/home
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
sed 's|^# *AudioOutputMethod .*|AudioOutputMethod "alsa"|' /etc/speech-dispatcher/speechd.conf \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

LOG=$E2E_DIR/orca.log
# Orca writes its debug log through a buffer of 8 KB that it never flushes: read while it
# runs, the log lacks its last utterances until enough else follows them, which after the
# window's first reading may be never. Orca is run with that file written line by line.
ORCA_LOG_LINE_BY_LINE='
import builtins, os, runpy, sys
open_file = builtins.open
def open_log_line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == os.environ["KELPRA_ORCA_LOG"] and buffering == -1:
        buffering = 1
    return open_file(file, mode, buffering, *args, **kwargs)
builtins.open = open_log_line_by_line
orca = sys.argv[0] = "/usr/bin/orca"
runpy.run_path(orca, run_name="__main__")'
KELPRA_ORCA_LOG=$LOG /usr/bin/python3 -c "$ORCA_LOG_LINE_BY_LINE" --debug-file="$LOG" >"$E2E_DIR/orca.out" 2>&1 &
E2E_PIDS+=("$!")
# spoken: what Orca has said since it started, one utterance a line.
spoken() { sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'{.*}\$/\1/p" "$LOG" 2>/dev/null; }
orca_on() { spoken | grep -qx "Screen reader on."; }
wait_until 30 orca_on || fail "Orca did not start: $(tail -n 5 "$E2E_DIR/orca.out" "$LOG" 2>/dev/null)"
SPEECHD_PID=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid" 2>/dev/null)
[[ -n "$SPEECHD_PID" ]] && E2E_PIDS+=("$SPEECHD_PID")

# expect_spoken WHAT UTTERANCE...: Orca says these, in this order, after what it said
# before (among what else it says, such as the focus it reads out).
HEARD=0
expect_spoken()
{
    local what=$1
    shift
    local want
    want=$(lines "$@")
    # The line after which the utterances were all said; nothing when they were not.
    said_through() {
        spoken | awk -v from="$HEARD" -v want="$want" '
            BEGIN { n = split(want, w, "\n"); i = 1 }
            NR > from && i <= n && $0 == w[i] { if (i++ == n) { print NR; exit } }'
    }
    said() { [[ -n "$(said_through)" ]]; }
    wait_until 40 said ||
        fail "$what: Orca said '$(spoken | tail -n +$((HEARD + 1)) | paste -sd '|')', expected '${want//$'\n'/|}' among it"
    HEARD=$(said_through)
}
press() { /usr/bin/python3 "$ATSPI" press "$KELPRA_PID" "$1" 2>>"$E2E_DIR/atspi.err" || fail "could not choose $1"; }

# No QT_LINUX_ACCESSIBILITY_ALWAYS_ON: the program finds the screen reader running.
start_kelpra FAKE_UPX_SLEEP=3
wait_until 10 test -n "$(/usr/bin/python3 "$ATSPI" status "$KELPRA_PID" 2>/dev/null)" ||
    fail "the program is not on the accessibility bus"
# Orca first reads out the window it finds, and then the focus; with time to settle. A
# call between Orca and the program can be held up to the bus's time-out of 25 s (seen
# now and then after the first reading): the waits below allow for one.
window_read() { spoken | grep -qx "Kelpra frame."; }
wait_until 40 window_read || fail "Orca did not read the window: $(spoken | paste -sd '|')"
sleep 3
HEARD=$(spoken | wc -l)

note "a command refused for want of a file name"
press "圧縮(C)"
expect_spoken "the refusal" "ファイル名を指定してください。"

note "a run of three seconds: its start, then its end"
THREADS_BEFORE=$(thread_count)
press "バージョン(V)"
expect_spoken "the run's start" "upxの実行中..."
wait_record "$(lines "$WORK_DIR" -V)"
expect_spoken "the run's end" "upxの実行が終わりました。"

note "a run that ends with the packer's error exit status"
mv "$APP_DIR/upx" "$APP_DIR/stand-in"
printf '#!/bin/sh\nFAKE_UPX_EXIT=2 exec "%s" "$@"\n' "$APP_DIR/stand-in" >"$APP_DIR/upx"
chmod +x "$APP_DIR/upx"
THREADS_BEFORE=$(thread_count)
press "バージョン(V)"
wait_record "$(lines "$WORK_DIR" -V)"
expect_spoken "the run with an error" "upxの実行中..." "upxはエラーで終了しました（終了コード 2）。"

note "Orca said: $(spoken | paste -sd '|')"
press "終了(X)"
wait_kelpra_exit 10
expect_clean_exit
echo "PASS"
