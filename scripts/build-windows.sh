#!/usr/bin/env bash
# Builds the Windows program (64-bit, with Debian's mingw-w64) into a folder ready to zip:
# build-windows/Kelpra/ with kelpra.exe, a note on placing upx.exe beside it and the
# licence.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target kelpra
out=build-windows/Kelpra
rm -rf "$out"
mkdir -p "$out"
x86_64-w64-mingw32-strip -o "$out/kelpra.exe" build-windows/kelpra.exe
# The version as the About box shows it, from the build's generated header.
version=$(sed -n 's/^#define KELPRA_VERSION_SHORT "\(.*\)"$/\1/p' build-windows/generated/kelpra_version.h)
[[ -n "$version" ]] || { echo "no version in build-windows/generated/kelpra_version.h" >&2; exit 1; }
# Windows line ends, and a byte order mark so that every Notepad reads it as UTF-8.
{
  printf '\xef\xbb\xbf'
  printf 'Kelpra %s for Windows (64-bit)\r\n' "$version"
  sed 's/$/\r/' <<'NOTE'

Kelpra runs the packer upx.exe that stands beside kelpra.exe. Download the Windows
release archive of UPX (upx-<version>-win64.zip) from the UPX project's releases, unpack
it, and copy upx.exe into this folder, next to kelpra.exe. Then start kelpra.exe.

Kelpra keeps its window position and size in kelpra.INI in this folder.

Kelpra is released under the MIT licence: see LICENSE.txt in this folder.

Kelpra は kelpra.exe と同じフォルダーにある upx.exe を実行します。UPX の Windows 版
リリースアーカイブ (upx-<バージョン>-win64.zip) を UPX プロジェクトのリリースから入手して
展開し、upx.exe をこのフォルダー (kelpra.exe の隣) にコピーしてください。
NOTE
} >"$out/README.txt"
sed 's/$/\r/' LICENSE >"$out/LICENSE.txt"
echo "Built $out: kelpra.exe, README.txt and LICENSE.txt; put upx.exe beside kelpra.exe, then zip the folder."
