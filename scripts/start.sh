#!/usr/bin/env bash
# Installs what is missing, builds Kelpra into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset program >/dev/null
cmake --build --preset program
# Kelpra runs the file "upx" beside its own program; borrow one from the PATH if there is none.
if [[ ! -e build/upx ]] && command -v upx >/dev/null 2>&1; then
  ln -s "$(command -v upx)" build/upx
  echo "Linked $(command -v upx) as build/upx"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'TXT'
Kelpra is a desktop program and needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set).
To try it without one, run it on a virtual X server (package xvfb):
  apt-get install -y xvfb
  xvfb-run -a -s "-screen 0 1280x800x24" build/kelpra
TXT
  exit 1
fi
exec build/kelpra
