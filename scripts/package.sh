#!/usr/bin/env bash
# Builds Kelpra's packages into build-packages/ (installing what is missing):
#   kelpra_<version>_amd64.deb   the Debian package, for every user (cpack -G DEB)
#   Kelpra-<version>-setup.exe   the Windows installer, per user, no administrator rights
#   Kelpra-<version>-win64.zip   the Windows program folder, portable
# Usage: scripts/package.sh [PACKER_FOLDER]
# PACKER_FOLDER holds the packer as UPX releases it: upx (Linux) and/or upx.exe (Windows),
# with its COPYING and LICENSE. Each one found is shipped beside the program with its
# licence; without it the Debian package links to the distribution's /usr/bin/upx, and
# the Windows packages say where to get upx.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
packer=""
if (($#)); then packer=$(cd "$1" && pwd); fi
scripts/install-deps.sh --packages
out=$PWD/build-packages
rm -rf "$out"
mkdir -p "$out"

cmake --preset program >/dev/null
cmake --build --preset program
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb_packer=""
[[ -n "$packer" && -f "$packer/upx" ]] && deb_packer=$packer/upx
(cd build && KELPRA_PACKER="$deb_packer" cpack -G DEB -B "$out/deb" >/dev/null)
mv "$out/deb/kelpra_${version}_amd64.deb" "$out/"
rm -rf "$out/deb"
echo "lintian:"
lintian --allow-root "$out/kelpra_${version}_amd64.deb" | sed 's/^/  /' || true

cmake --preset windows >/dev/null
cmake --build --preset windows --target kelpra
exe_packer=""
[[ -n "$packer" && -f "$packer/upx.exe" ]] && exe_packer=$packer
scripts/windows-folder.sh build-windows/kelpra.exe "$version" "$out/Kelpra" $exe_packer
scripts/windows-installer.sh "$out/Kelpra" build-windows/src/win32/kelpra.ico "$version" "$out"
rm -rf "$out/Kelpra"
ls -l "$out"
