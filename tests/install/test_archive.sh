# The portable archive (cpack -G TGZ): one folder holding the program, its README and its
# LICENSE, no absolute path in it; the README says where the packer goes and which
# packages the program needs, and the program runs from wherever the archive is
# unpacked, with its settings file beside it there.
# Arguments: the build folder, the fixtures folder.
source "$(dirname "$0")/../e2e/lib.sh"
(($# == 2)) || fail "usage: $0 <build folder> <fixtures folder>"
BUILD=$(cd "$1" && pwd)
e2e_init "$BUILD/kelpra" "$2"

cpack -G TGZ --config "$BUILD/CPackConfig.cmake" -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 || {
    cat "$E2E_DIR/cpack.log" >&2
    fail "cpack failed"
}
archives=("$E2E_DIR"/package/kelpra-*.tar.gz)
((${#archives[@]} == 1)) && [[ -f "${archives[0]}" ]] || fail "no single kelpra-*.tar.gz: ${archives[*]}"
listing=$(tar -tzvf "${archives[0]}")
names=$(tar -tzf "${archives[0]}" | grep -v '/$' | sort)
top=${names%%/*}
[[ "$names" == "$(lines "$top/LICENSE" "$top/README" "$top/kelpra")" ]] || fail "the archive holds:
$names
expected $top/kelpra, $top/README and $top/LICENSE"
! grep -- '-> /' <<<"$listing" || fail "the archive links to an absolute path"

# Unpacked somewhere else, with the stand-in packer put beside it as the README says.
mkdir -p "$E2E_DIR/elsewhere"
tar -xzf "${archives[0]}" -C "$E2E_DIR/elsewhere" || fail "the archive does not unpack"
APP_DIR=$E2E_DIR/elsewhere/$top

# What a user reads first: the licence, and the README naming the packer's place and the
# packages without which the window does not start or shows boxes for its captions.
head -n 1 "$APP_DIR/LICENSE" | grep -qx 'MIT License' || fail "LICENSE is not the MIT licence"
grep -qx 'Copyright (c) [0-9]\{4\} the Kelpra authors' "$APP_DIR/LICENSE" ||
    fail "LICENSE names no year and the Kelpra authors"
for said in 'upx.*beside its own program file' 'next to "kelpra"' libqt6widgets6 \
    'a Japanese font' qt6-translations-l10n qt6-wayland 'MIT licence'; do
    grep -q -- "$said" "$APP_DIR/README" || fail "the archive's README does not say '$said'"
done
cp "$2/fake-upx" "$APP_DIR/upx"
chmod +x "$APP_DIR/upx"
KELPRA=$APP_DIR/kelpra
INI=$APP_DIR/kelpra.INI
start_kelpra
run_command v
wait_record "$(lines "$WORK_DIR" -V)"
exit_kelpra
[[ -f "$INI" ]] || fail "no settings file beside the unpacked program"
echo "PASS"
