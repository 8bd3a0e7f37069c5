# The Debian package, made by cpack from this build twice: with the real packer shipped
# beside the program (KELPRA_PACKER) and with a link to the distribution's upx instead.
# Each as lintian sees it (no error) and as dpkg reads it (its name, version, dependencies
# and files). The first is installed on this machine with apt-get (as root), started as a
# user of the test's own from /usr/bin/kelpra on a virtual X server, where it packs a file
# with the shipped packer and keeps its settings in that user's ~/.config, read first from
# an administrator's file beside the program; then purged: nothing of the package is left,
# and the user's settings stay.
# Arguments: the build folder, the fixtures folder.
source "$(dirname "$0")/../e2e/lib.sh"
(($# == 2)) || fail "usage: $0 <build folder> <fixtures folder>"
BUILD=$(cd "$1" && pwd)
((EUID == 0)) || skip "installing a package takes root"
for tool in dpkg-deb dpkg-shlibdeps apt-get lintian setpriv desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --tests)"
done
if dpkg-query -W -f='${Status}' kelpra 2>/dev/null | grep -q 'ok installed'; then
    skip "a package kelpra is installed on this machine already; it is left alone"
fi
real_packer upx
REAL_UPX=$REAL_PACKER
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[[ -n "$VERSION" ]] || fail "no project version in $BUILD/CMakeCache.txt"
e2e_init "$BUILD/kelpra" "$2"

INSTALLED=false
deb_cleanup()
{
    local code=$?
    if [[ $INSTALLED == true ]]; then
        apt-get purge -y -qq -o DPkg::Lock::Timeout=600 kelpra >"$E2E_DIR/purge.log" 2>&1 ||
            cat "$E2E_DIR/purge.log" >&2
    fi
    (exit "$code")
    e2e_cleanup
}
trap deb_cleanup EXIT

# make_deb FOLDER [PACKER]: cpack's package in $E2E_DIR/FOLDER, in $DEB.
make_deb()
{
    env KELPRA_PACKER="${2:-}" cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_DIR/$1" \
        >"$E2E_DIR/cpack.log" 2>&1 || {
        cat "$E2E_DIR/cpack.log" >&2
        fail "cpack -G DEB failed"
    }
    DEB=$E2E_DIR/$1/kelpra_${VERSION}_amd64.deb
    [[ -f "$DEB" ]] || fail "no $DEB: $(ls "$E2E_DIR/$1")"
}

# no_lintian_error: lintian reports no error on $DEB (what it reports is shown).
no_lintian_error()
{
    local code=0
    lintian --allow-root --tag-display-limit 0 "$DEB" >"$E2E_DIR/lintian.log" 2>&1 || code=$?
    sed 's/^/    /' "$E2E_DIR/lintian.log"
    # A failure that reports no finding: it could not check the package.
    ((code == 0)) || grep -q '^[EW]: ' "$E2E_DIR/lintian.log" ||
        fail "lintian could not check $(basename "$DEB") (exit code $code)"
    ! grep -q '^E: ' "$E2E_DIR/lintian.log" || fail "lintian reports errors on $(basename "$DEB")"
}

field() { dpkg-deb -f "$DEB" "$1"; }

# The files and links of $DEB, "PATH" or "PATH -> TARGET" a line, sorted.
contents()
{
    dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
        sed 's|^\./|/|' | sort
}

expected_contents()
{
    {
        printf '%s\n' /usr/bin/kelpra' -> '../lib/kelpra/kelpra /usr/lib/kelpra/kelpra \
            /usr/lib/kelpra/README /usr/share/applications/kelpra.desktop \
            /usr/share/metainfo/org.kelpra.Kelpra.metainfo.xml /usr/share/man/man1/kelpra.1.gz \
            /usr/share/doc/kelpra/copyright /usr/share/doc/kelpra/changelog.gz \
            /usr/share/icons/hicolor/scalable/apps/kelpra.svg
        for size in 16 22 24 32 48 64 128 256; do
            echo "/usr/share/icons/hicolor/${size}x${size}/apps/kelpra.png"
        done
        printf '%s\n' "$@"
    } | sort
}

note "the package with a link to the distribution's packer"
make_deb linked
[[ "$(contents)" == "$(expected_contents '/usr/lib/kelpra/upx -> ../../bin/upx')" ]] ||
    fail "the linked package holds:
$(contents)"
[[ "$(field Suggests)" == upx-ucl ]] || fail "Suggests: '$(field Suggests)', expected upx-ucl"
no_lintian_error

note "the package with the packer shipped"
make_deb shipped "$REAL_UPX"
[[ "$(contents)" == "$(expected_contents /usr/lib/kelpra/upx /usr/lib/kelpra/upx-COPYING \
    /usr/lib/kelpra/upx-LICENSE /usr/share/lintian/overrides/kelpra)" ]] || fail "the package with the packer holds:
$(contents)"
[[ -z "$(field Suggests)" ]] || fail "Suggests: '$(field Suggests)' beside a shipped packer"
for name in Package:kelpra Version:"$VERSION" Architecture:amd64; do
    [[ "$(field "${name%%:*}")" == "${name#*:}" ]] || fail "${name%%:*}: '$(field "${name%%:*}")', expected '${name#*:}'"
done
# The libraries from the binary, the font and Qt's Wayland platform it needs besides.
depends=$(field Depends)
for needed in 'libqt6widgets6 ' 'libc6 ' 'fonts-ipafont-gothic | fonts-noto-cjk' qt6-wayland; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends does not name '$needed': $depends"
done
no_lintian_error
extracted=$E2E_DIR/extracted
dpkg-deb -x "$DEB" "$extracted"
cmp -s "$REAL_UPX" "$extracted/usr/lib/kelpra/upx" || fail "the shipped packer is not the packer given"
desktop-file-validate "$extracted/usr/share/applications/kelpra.desktop" || fail "the menu entry is not valid"
grep -qx 'Exec=kelpra' "$extracted/usr/share/applications/kelpra.desktop" || fail "the menu entry does not start kelpra"
appstreamcli validate --no-net --pedantic "$extracted/usr/share/metainfo/org.kelpra.Kelpra.metainfo.xml" \
    >"$E2E_DIR/appstream.log" 2>&1 || { cat "$E2E_DIR/appstream.log" >&2; fail "the AppStream data is not valid"; }
grep -q "<release version=\"$VERSION\"" "$extracted/usr/share/metainfo/org.kelpra.Kelpra.metainfo.xml" ||
    fail "the AppStream release is not version $VERSION"
zcat "$extracted/usr/share/man/man1/kelpra.1.gz" | grep -q 'kelpra/kelpra.INI' ||
    fail "the manual page does not say where the settings are"

note "installed with apt-get"
# What of the package's paths (folders too) there is before: the same must be there after.
package_paths=$(dpkg-deb -c "$DEB" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep . | sort)
present() { while read -r path; do [[ -e "$path" || -L "$path" ]] && echo "$path"; done <<<"$package_paths"; }
before=$(present)
apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$DEB" >"$E2E_DIR/install.log" 2>&1 || {
    cat "$E2E_DIR/install.log" >&2
    fail "apt-get install $DEB failed"
}
INSTALLED=true
[[ "$(readlink -f /usr/bin/kelpra)" == /usr/lib/kelpra/kelpra ]] || fail "/usr/bin/kelpra does not lead to the program"
# An administrator's settings beside the program: the first window's position.
printf '[Main]\nLeft=100\nTop=90\n' >/usr/lib/kelpra/kelpra.INI

# A user of the test's own (nobody), with a home folder in the scratch folder.
USER_ID=$(id -u nobody) GROUP_ID=$(id -g nobody)
chmod 755 "$E2E_DIR"
USER_HOME=$E2E_DIR/home
mkdir -p "$USER_HOME" "$E2E_DIR/user-runtime"
chmod 700 "$E2E_DIR/user-runtime"
cp /bin/ls "$WORK_DIR/prog"
chown -R "$USER_ID:$GROUP_ID" "$USER_HOME" "$E2E_DIR/user-runtime" "$WORK_DIR"
KELPRA=$E2E_DIR/as-user
cat >"$KELPRA" <<SCRIPT
#!/bin/sh
exec setpriv --reuid=$USER_ID --regid=$GROUP_ID --clear-groups \
    env -u XDG_CONFIG_HOME HOME="$USER_HOME" XDG_RUNTIME_DIR="$E2E_DIR/user-runtime" /usr/bin/kelpra "\$@"
SCRIPT
chmod 755 "$KELPRA"

note "started as a user from /usr/bin/kelpra, a file packed with the shipped packer"
start_kelpra
[[ "$(stat -c %u "/proc/$KELPRA_PID")" == "$USER_ID" ]] || fail "the program does not run as the user"
type_text prog
run_command c
wait_until 60 worker_done || fail "the compress run did not end"
"$REAL_UPX" -t "$WORK_DIR/prog" >/dev/null 2>&1 || fail "the file was not packed"
exit_kelpra
USER_INI=$USER_HOME/.config/kelpra/kelpra.INI
[[ -f "$USER_INI" ]] || fail "no settings in the user's folder: $(find "$USER_HOME")"
grep -qx 'Left=100' "$USER_INI" && grep -qx 'Top=90' "$USER_INI" ||
    fail "the administrator's position did not reach the user's file: $(cat "$USER_INI")"
[[ "$(stat -c %u "$USER_INI")" == "$USER_ID" ]] || fail "the user's settings file is not the user's"
[[ "$(cat /usr/lib/kelpra/kelpra.INI)" == $'[Main]\nLeft=100\nTop=90' ]] ||
    fail "the administrator's file changed"

note "purged: nothing of the package left, the user's settings kept"
user_settings=$(cat "$USER_INI")
apt-get purge -y -qq -o DPkg::Lock::Timeout=600 kelpra >"$E2E_DIR/purge.log" 2>&1 || {
    cat "$E2E_DIR/purge.log" >&2
    fail "apt-get purge kelpra failed"
}
INSTALLED=false
! dpkg-query -W -f='${Status}' kelpra 2>/dev/null | grep -q 'installed' || fail "kelpra is still known to dpkg"
[[ ! -e /usr/lib/kelpra ]] || fail "/usr/lib/kelpra is left: $(ls -A /usr/lib/kelpra)"
after=$(present)
[[ "$after" == "$before" ]] || fail "left after the purge: $(comm -13 <(echo "$before") <(echo "$after"))"
[[ "$(cat "$USER_INI")" == "$user_settings" ]] || fail "the purge changed the user's settings"
echo "PASS"
