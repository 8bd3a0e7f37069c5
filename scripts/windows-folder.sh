#!/usr/bin/env bash
# Makes the Windows program folder, as the portable .zip and the installer hold it:
# kelpra.exe (stripped), README.txt (where the packer and the settings are) and
# LICENSE.txt; with a packer folder also upx.exe with its licence (upx-LICENSE.txt,
# upx-COPYING.txt), taken from that folder's upx.exe, LICENSE and COPYING.
# Usage: scripts/windows-folder.sh KELPRA_EXE VERSION FOLDER [PACKER_FOLDER]
set -euo pipefail
(($# == 3 || $# == 4)) || { echo "usage: $0 KELPRA_EXE VERSION FOLDER [PACKER_FOLDER]" >&2; exit 2; }
exe=$1 version=$2 out=$3 packer=${4:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [[ -n "$packer" ]]; then
  for f in upx.exe LICENSE COPYING; do
    [[ -f "$packer/$f" ]] || { echo "no $f in $packer: the packer ships with its licence" >&2; exit 1; }
  done
fi
rm -rf "$out"
mkdir -p "$out"
x86_64-w64-mingw32-strip -o "$out/kelpra.exe" "$exe"
crlf() { sed 's/$/\r/'; }
# Windows line ends, and a byte order mark so that every Notepad reads it as UTF-8.
{
  printf '\xef\xbb\xbf'
  printf 'Kelpra %s for Windows (64-bit)\r\n\r\n' "$version"
  if [[ -n "$packer" ]]; then
    crlf <<'NOTE'
Kelpra runs the packer upx.exe that stands beside kelpra.exe; it is in this folder, with
its licence in upx-LICENSE.txt and upx-COPYING.txt.

Kelpra は kelpra.exe と同じフォルダーにある upx.exe を実行します。upx.exe はこのフォルダーに
入っています (ライセンスは upx-LICENSE.txt と upx-COPYING.txt)。
NOTE
  else
    crlf <<'NOTE'
Kelpra runs the packer upx.exe that stands beside kelpra.exe. Download the Windows
release archive of UPX (upx-<version>-win64.zip) from the UPX project's releases, unpack
it, and copy upx.exe into this folder, next to kelpra.exe. Then start kelpra.exe.

Kelpra は kelpra.exe と同じフォルダーにある upx.exe を実行します。UPX の Windows 版
リリースアーカイブ (upx-<バージョン>-win64.zip) を UPX プロジェクトのリリースから入手して
展開し、upx.exe をこのフォルダー (kelpra.exe の隣) にコピーしてください。
NOTE
  fi
  crlf <<'NOTE'

Kelpra keeps its window position and size in kelpra.INI beside kelpra.exe, where that
folder can be written (this folder, unpacked from the .zip, or the installed one); where
it cannot (C:\Program Files), in %APPDATA%\Kelpra\kelpra.INI. The About box (Help menu)
names the file in use. The uninstaller leaves it unless its settings box is ticked
(uninstall.exe /S /REMOVESETTINGS silently).

ウィンドウの位置と大きさは kelpra.exe と同じフォルダーの kelpra.INI に保存します。そのフォルダー
に書き込めないときは %APPDATA%\Kelpra\kelpra.INI に保存します (バージョン情報に表示されます)。

Kelpra is released under the MIT licence: see LICENSE.txt in this folder.
NOTE
} >"$out/README.txt"
crlf <"$source_dir/LICENSE" >"$out/LICENSE.txt"
if [[ -n "$packer" ]]; then
  cp "$packer/upx.exe" "$out/upx.exe"
  crlf <"$packer/LICENSE" >"$out/upx-LICENSE.txt"
  crlf <"$packer/COPYING" >"$out/upx-COPYING.txt"
fi
