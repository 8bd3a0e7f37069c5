#!/usr/bin/env bash
# The Windows packages made from this kelpra.exe with the real upx.exe given at build
# time: the portable .zip holds the program folder with the packer and its licence; the
# installer, run silently and without administrator rights, puts the program into
# %LOCALAPPDATA%\Programs\Kelpra with a Start menu entry and an uninstaller listed under
# HKCU's Uninstall key, all of the project's version; Kelpra started from there packs a
# file with the shipped packer and keeps its settings beside itself; the silent uninstall
# leaves the settings file alone in the folder, and takes it too where asked.
source "$(dirname "$0")/lib.sh"
real_packer upx.exe
command -v makensis >/dev/null || fail "makensis is missing (scripts/install-deps.sh --windows --tests)"
command -v unzip >/dev/null || fail "unzip is missing (scripts/install-deps.sh --windows --tests)"
win32_init "$@"
SOURCE_DIR=$(cd "$WIN32_DIR/../.." && pwd)
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WINE_FOLDER/CMakeCache.txt")
[[ -n "$VERSION" ]] || fail "no project version in $WINE_FOLDER/CMakeCache.txt"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelpra'

# The prefix is shared with the other scenarios: an install this test leaves is removed.
INSTALL=""
installer_cleanup()
{
    local code=$?
    if [[ -n "$INSTALL" && -e "$INSTALL/uninstall.exe" ]]; then
        "$WINE_ENV_LOADER" "$INSTALL/uninstall.exe" /S /REMOVESETTINGS >/dev/null 2>&1
        wait_until 30 test ! -e "$INSTALL/uninstall.exe"
    fi
    (exit "$code")
    win32_cleanup
}
trap installer_cleanup EXIT

note "the program folder, the installer and the zip"
FOLDER=$E2E_DIR/folder
"$SOURCE_DIR/scripts/windows-folder.sh" "$KELPRA_EXE" "$VERSION" "$FOLDER" "$(dirname "$REAL_PACKER")" ||
    fail "scripts/windows-folder.sh failed"
"$SOURCE_DIR/scripts/windows-installer.sh" "$FOLDER" "$WINE_FOLDER/src/win32/kelpra.ico" "$VERSION" \
    "$E2E_DIR/out" >"$E2E_DIR/makensis.log" 2>&1 || {
    cat "$E2E_DIR/makensis.log" >&2
    fail "scripts/windows-installer.sh failed"
}
SETUP=$E2E_DIR/out/Kelpra-$VERSION-setup.exe
[[ -f "$SETUP" ]] || fail "no $SETUP"
PROGRAM_FILES=(kelpra.exe README.txt LICENSE.txt upx.exe upx-COPYING.txt upx-LICENSE.txt)
[[ "$(unzip -Z1 "$E2E_DIR/out/Kelpra-$VERSION-win64.zip" | grep -v '/$' | sort)" == \
    "$(printf 'Kelpra/%s\n' "${PROGRAM_FILES[@]}" | sort)" ]] ||
    fail "the zip holds: $(unzip -Z1 "$E2E_DIR/out/Kelpra-$VERSION-win64.zip")"
unzip -p "$E2E_DIR/out/Kelpra-$VERSION-win64.zip" Kelpra/upx.exe | cmp -s - "$REAL_PACKER" ||
    fail "the zip's upx.exe is not the packer given"
grep -q 'APPDATA%\\Kelpra\\kelpra.INI' "$FOLDER/README.txt" || fail "README.txt does not say where the settings go"
# Without a packer the folder's README.txt says where to get one, and so does the
# installer's last page (made here only to see that it is made).
"$SOURCE_DIR/scripts/windows-folder.sh" "$KELPRA_EXE" "$VERSION" "$E2E_DIR/bare" || fail "no folder without a packer"
[[ "$(ls "$E2E_DIR/bare" | sort)" == "$(printf '%s\n' LICENSE.txt README.txt kelpra.exe)" ]] ||
    fail "the folder without a packer holds: $(ls "$E2E_DIR/bare")"
grep -q 'upx-<version>-win64.zip' "$E2E_DIR/bare/README.txt" || fail "README.txt does not say where to get upx.exe"
"$SOURCE_DIR/scripts/windows-installer.sh" "$E2E_DIR/bare" "$WINE_FOLDER/src/win32/kelpra.ico" "$VERSION" \
    "$E2E_DIR/bare-out" >"$E2E_DIR/makensis.log" 2>&1 || {
    cat "$E2E_DIR/makensis.log" >&2
    fail "no installer without a packer"
}

note "a silent install for this user"
"$WINE_ENV_LOADER" "$SETUP" /S >"$E2E_DIR/setup.log" 2>&1 || fail "the installer failed: $(cat "$E2E_DIR/setup.log")"
LOCAL=$("$WINE_ENV_LOADER" cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
INSTALL=$("$WINE_ENV_LOADER" winepath -u "$LOCAL\\Programs\\Kelpra" 2>/dev/null)
INSTALL=${INSTALL%/}
[[ -n "$LOCAL" && -d "$INSTALL" ]] || fail "nothing in %LOCALAPPDATA%\\Programs\\Kelpra ($LOCAL, $INSTALL)"
[[ "$(ls "$INSTALL" | sort)" == "$(printf '%s\n' "${PROGRAM_FILES[@]}" uninstall.exe | sort)" ]] ||
    fail "installed: $(ls "$INSTALL")"
cmp -s "$INSTALL/upx.exe" "$REAL_PACKER" || fail "the installed upx.exe is not the packer given"
START_MENU=$("$WINE_ENV_LOADER" winepath -u "$("$WINE_ENV_LOADER" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Kelpra.lnk" 2>/dev/null)
[[ -f "$START_MENU" ]] || fail "no Start menu entry at $START_MENU"
# reg_value NAME: the value under the uninstall key, as reg.exe shows it.
reg_value()
{
    "$WINE_ENV_LOADER" reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }'
}
[[ "$(reg_value DisplayName)" == Kelpra ]] || fail "DisplayName: '$(reg_value DisplayName)'"
[[ "$(reg_value DisplayVersion)" == "$VERSION" ]] || fail "DisplayVersion: '$(reg_value DisplayVersion)', expected $VERSION"
[[ "$(reg_value UninstallString)" == "\"$LOCAL\\Programs\\Kelpra\\uninstall.exe\"" ]] ||
    fail "UninstallString: '$(reg_value UninstallString)'"

note "Kelpra from the installed folder packs a file with the shipped packer"
APP_DIR=$INSTALL
INI=$INSTALL/kelpra.INI
cp "$BIN_DIR/upx.exe" "$WORK_DIR/prog.exe"  # a program the packer can pack
before=$(sha256sum <"$WORK_DIR/prog.exe")
start_kelpra
keys alt+n
xdo type --delay 20 -- prog.exe
expect_text EditFileName1 prog.exe
menu c c
expect_like "text Memo1" "*Packed 1 file.*" 60
[[ "$(sha256sum <"$WORK_DIR/prog.exe")" != "$before" ]] || fail "prog.exe was not packed"
menu f x
wait_exit 10
[[ -f "$INI" ]] || fail "no settings beside the installed program"

note "a silent uninstall leaves the settings alone"
"$WINE_ENV_LOADER" "$INSTALL/uninstall.exe" /S >"$E2E_DIR/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$E2E_DIR/uninstall.log")"
only_settings() { [[ "$(ls -A "$INSTALL")" == kelpra.INI ]]; }
wait_until 30 only_settings || fail "after the uninstall the folder holds: $(ls -A "$INSTALL")"
[[ ! -e "$START_MENU" ]] || fail "the Start menu entry is left"
gone() { ! "$WINE_ENV_LOADER" reg query "$KEY" >/dev/null 2>&1; }
wait_until 10 gone || fail "the uninstall key is left"

note "asked to, the uninstall takes the settings too, and the folder with them"
"$WINE_ENV_LOADER" "$SETUP" /S >"$E2E_DIR/setup.log" 2>&1 || fail "the second install failed"
[[ -f "$INSTALL/uninstall.exe" && -f "$INI" ]] || fail "the second install did not go into the same folder"
"$WINE_ENV_LOADER" "$INSTALL/uninstall.exe" /S /REMOVESETTINGS >"$E2E_DIR/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$E2E_DIR/uninstall.log")"
wait_until 30 test ! -e "$INSTALL" || fail "after the uninstall with /REMOVESETTINGS: $(ls -A "$INSTALL")"
INSTALL=""
echo "PASS"
