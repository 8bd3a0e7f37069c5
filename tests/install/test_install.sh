# `cmake --install` into a program folder for a user of the test's own: the layout, the
# menu entry and the AppStream data as their validators see them, the program started
# from the menu entry as a desktop would start it, a second install over the first, and
# the uninstall target removing exactly that and no settings file or packer of the user.
# Arguments: the build folder, the fixtures folder.
source "$(dirname "$0")/../e2e/lib.sh"
(($# == 2)) || fail "usage: $0 <build folder> <fixtures folder>"
BUILD=$(cd "$1" && pwd)
e2e_init "$BUILD/kelpra" "$2"
for tool in desktop-file-validate appstreamcli gio; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --tests)"
done
CMAKE=$(command -v cmake)

# A user of our own: the home and the data folder are the test's.
export HOME=$E2E_DIR/home
export XDG_DATA_HOME=$E2E_DIR/home/data
mkdir -p "$HOME" "$E2E_DIR/bin"
# The packer as found on the PATH.
cp "$APP_DIR/upx" "$E2E_DIR/bin/upx"
export PATH=$E2E_DIR/bin:$PATH
# Blanks and a dollar sign: the menu entry must quote the path.
PREFIX="$E2E_DIR/opt/Kelpra \$HOME"
DATA_FILES=(applications/kelpra.desktop metainfo/org.kelpra.Kelpra.metainfo.xml
    icons/hicolor/scalable/apps/kelpra.svg)
SIZES=(16 22 24 32 48 64 128 256)
for size in "${SIZES[@]}"; do DATA_FILES+=("icons/hicolor/${size}x${size}/apps/kelpra.png"); done

install_to()
{
    "$CMAKE" --install "$BUILD" --prefix "$1" >"$E2E_DIR/install.log" 2>&1 || {
        cat "$E2E_DIR/install.log" >&2
        fail "cmake --install --prefix $1 failed"
    }
}

uninstall()
{
    "$CMAKE" --build "$BUILD" --target uninstall >"$E2E_DIR/uninstall.log" 2>&1 || {
        cat "$E2E_DIR/uninstall.log" >&2
        fail "the uninstall target failed"
    }
}

# Width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

# expect_files FOLDER NAME...: the files and links below FOLDER are exactly these.
expect_files()
{
    local folder=$1
    shift
    local want have
    want=$(printf '%s\n' "$@" | sort)
    have=$(cd "$folder" && find . ! -type d | sed 's|^\./||' | sort)
    [[ "$have" == "$want" ]] || fail "files below $folder:
$have
expected:
$want"
}

# --- install ------------------------------------------------------------------------------
install_to "$PREFIX"
expect_files "$PREFIX" kelpra upx README LICENSE
[[ -x "$PREFIX/kelpra" ]] || fail "the installed program is not executable"
[[ -L "$PREFIX/upx" && "$(readlink "$PREFIX/upx")" == "$E2E_DIR/bin/upx" ]] ||
    fail "upx is not a link to the packer on the PATH: $(ls -l "$PREFIX/upx")"
expect_files "$XDG_DATA_HOME" "${DATA_FILES[@]}"
for size in "${SIZES[@]}"; do
    got=$(png_size "$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/kelpra.png")
    [[ "$got" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $got"
done

ENTRY=$XDG_DATA_HOME/applications/kelpra.desktop
desktop-file-validate "$ENTRY" >"$E2E_DIR/validate.log" 2>&1 || {
    cat "$E2E_DIR/validate.log" >&2
    fail "desktop-file-validate rejects the menu entry"
}
# Not even a hint: one main category, so that the menu lists Kelpra once.
[[ ! -s "$E2E_DIR/validate.log" ]] || fail "desktop-file-validate says: $(cat "$E2E_DIR/validate.log")"
grep -qx 'Name=Kelpra' "$ENTRY" || fail "no Name=Kelpra in the menu entry"
grep -qx 'Categories=Utility;Archiving;Compression;' "$ENTRY" || fail "wrong categories in the menu entry"
grep -qx "TryExec=$PREFIX/kelpra" "$ENTRY" || fail "TryExec does not name the installed program"
for key in GenericName 'GenericName\[ja\]' Comment 'Comment\[ja\]'; do
    grep -q "^$key=." "$ENTRY" || fail "no $key in the menu entry"
done
appstreamcli validate --no-net "$XDG_DATA_HOME/metainfo/org.kelpra.Kelpra.metainfo.xml" \
    >"$E2E_DIR/appstream.log" 2>&1 || {
    cat "$E2E_DIR/appstream.log" >&2
    fail "appstreamcli rejects the metainfo file"
}
grep -q '<project_license>MIT</project_license>' "$XDG_DATA_HOME/metainfo/org.kelpra.Kelpra.metainfo.xml" ||
    fail "the AppStream data does not name the MIT licence"
cmp -s "$PREFIX/LICENSE" "$(dirname "$0")/../../LICENSE" || fail "the installed LICENSE is not the project's"

# --- the menu entry starts the installed program -----------------------------------------
# As a desktop does, from the home folder: GLib reads the entry, checks TryExec and Exec,
# unquotes and runs it. The program is not our child, so it is watched by its id alone.
launch_from_menu()
{
    (cd "$HOME" && exec gio launch "$ENTRY") >"$E2E_DIR/kelpra.out" 2>"$E2E_DIR/kelpra.err" ||
        fail "gio launch refused the menu entry: $(cat "$E2E_DIR/kelpra.err")"
    WINDOW=$(xdo search --sync --onlyvisible --name '^Kelpra$' | head -n 1)
    [[ -n "$WINDOW" ]] || fail "no window titled Kelpra appeared"
    KELPRA_PID=$(xdo getwindowpid "$WINDOW")
    [[ "$(readlink "/proc/$KELPRA_PID/exe")" == "$PREFIX/kelpra" ]] ||
        fail "the menu entry started $(readlink "/proc/$KELPRA_PID/exe"), not $PREFIX/kelpra"
    focus_window "$WINDOW"
}

exit_from_menu()
{
    menu f x
    wait_until 10 kelpra_gone || fail "the program did not end after File > Exit"
    KELPRA_PID=""
    ! grep -E 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$E2E_DIR/kelpra.err" ||
        fail "sanitizer report on standard error"
}

launch_from_menu
xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no icon"
# The packer beside the installed program is the one on the PATH.
run_command v
wait_record "$(lines "$(cd "$HOME" && pwd -P)" -V)"
exit_from_menu
[[ -f "$PREFIX/kelpra.INI" ]] || fail "no settings file beside the installed program"
printf '[Main]\nLeft=10\nTop=20\nHeight=300\nWidth=500\nEditFileNameAdd=1\n' >"$PREFIX/kelpra.INI"
SETTINGS=$(cat "$PREFIX/kelpra.INI")

# --- a second install over the first ------------------------------------------------------
install_to "$PREFIX"
expect_files "$PREFIX" kelpra upx README LICENSE kelpra.INI
[[ "$(cat "$PREFIX/kelpra.INI")" == "$SETTINGS" ]] || fail "installing again changed the settings file"

# --- uninstall: all of it but the settings file and a packer put in place of the link ---------
# The user replaced the link with a packer of their own: it is theirs now.
rm "$PREFIX/upx"
head -c 2700000 /dev/urandom >"$PREFIX/upx"
cp "$PREFIX/upx" "$E2E_DIR/own-upx"
uninstall
expect_files "$PREFIX" kelpra.INI upx
[[ "$(cat "$PREFIX/kelpra.INI")" == "$SETTINGS" ]] || fail "uninstalling changed the settings file"
cmp -s "$PREFIX/upx" "$E2E_DIR/own-upx" || fail "uninstall touched the upx put in place of the link"
grep -q "Keeping: $PREFIX/upx" "$E2E_DIR/uninstall.log" || fail "uninstall did not say it kept upx"
expect_files "$XDG_DATA_HOME"
# Of the folders only the data folder's shared ones stay.
left=$(cd "$XDG_DATA_HOME" && find . -mindepth 1 -type d | sort | tr '\n' ' ')
[[ "$left" == "./applications ./icons ./icons/hicolor ./metainfo " ]] || fail "folders left: $left"
[[ ! -e "$BUILD/install_manifest.txt" ]] || fail "the manifest outlived the uninstall"

# --- a packer of the user's own is kept, and none is linked when the PATH has none -------------
OWN=$E2E_DIR/own
mkdir -p "$OWN"
printf 'my packer\n' >"$OWN/upx"
install_to "$OWN"
[[ ! -L "$OWN/upx" && "$(cat "$OWN/upx")" == "my packer" ]] || fail "install replaced the user's upx"
uninstall
expect_files "$OWN" upx
[[ "$(cat "$OWN/upx")" == "my packer" ]] || fail "uninstall touched the user's upx"

# A link the install made, pointed by the user at another packer, and a program file
# replaced by another: both kept; the link's packer is not touched either way.
MOVED=$E2E_DIR/moved
install_to "$MOVED"
ln -sfn "$E2E_DIR/own-upx" "$MOVED/upx"
printf 'another program\n' >"$MOVED/kelpra"
uninstall
expect_files "$MOVED" upx kelpra
[[ "$(readlink "$MOVED/upx")" == "$E2E_DIR/own-upx" ]] || fail "uninstall removed the user's link"
[[ -f "$E2E_DIR/bin/upx" && -f "$E2E_DIR/own-upx" ]] || fail "uninstall removed a packer"

BARE=$E2E_DIR/bare
PATH=$E2E_DIR/nothing install_to "$BARE"
expect_files "$BARE" kelpra README LICENSE
uninstall
[[ ! -e "$BARE" ]] || fail "uninstall left the empty program folder $BARE"
echo "PASS"
