#!/usr/bin/env bash
# Builds the Windows program (64-bit, with Debian's mingw-w64) into a folder ready to zip:
# build-windows/Kelpra/ with kelpra.exe, a note on placing upx.exe beside it and the
# licence. (scripts/package.sh makes the installer and the zip from the same folder.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target kelpra
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
[[ -n "$version" ]] || { echo "no project version in build-windows/CMakeCache.txt" >&2; exit 1; }
scripts/windows-folder.sh build-windows/kelpra.exe "$version" build-windows/Kelpra
echo "Built build-windows/Kelpra: kelpra.exe, README.txt and LICENSE.txt; put upx.exe beside kelpra.exe, then zip the folder."
