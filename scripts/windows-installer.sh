#!/usr/bin/env bash
# Makes the Windows packages of a program folder (scripts/windows-folder.sh): the
# installer Kelpra-<version>-setup.exe (NSIS, per user) and the portable
# Kelpra-<version>-win64.zip, which holds the folder Kelpra/.
# Usage: scripts/windows-installer.sh FOLDER ICON VERSION OUT_DIR
set -euo pipefail
(($# == 4)) || { echo "usage: $0 FOLDER ICON VERSION OUT_DIR" >&2; exit 2; }
folder=$(cd "$1" && pwd) icon=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") version=$3
mkdir -p "$4"
out=$(cd "$4" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
command -v makensis >/dev/null || { echo "makensis is missing (scripts/install-deps.sh --packages)" >&2; exit 1; }
defines=(-DVERSION="$version" -DSOURCE="$folder" -DICON="$icon" -DOUTFILE="$out/Kelpra-$version-setup.exe")
[[ -f "$folder/upx.exe" ]] && defines+=(-DPACKER)
makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" "$source_dir/data/windows/kelpra.nsi"
# The zip holds the folder under its own name, Kelpra/, with fixed times.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$folder" "$stage/Kelpra"
rm -f "$out/Kelpra-$version-win64.zip"
(cd "$stage" && TZ=UTC find Kelpra -exec touch -d 2026-12-15T00:00:00 {} + &&
  zip -q -X -r "$out/Kelpra-$version-win64.zip" Kelpra)
echo "Made $out/Kelpra-$version-setup.exe and $out/Kelpra-$version-win64.zip"
