#!/usr/bin/env bash
# Renders the program icon data/icons/kelpra.svg into the PNG files committed beside it:
# the hicolor sizes a desktop looks for, and the window icon built into the program.
# Needs rsvg-convert (apt-get install librsvg2-bin). Run it after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
svg=data/icons/kelpra.svg
for size in 16 22 24 32 48 64 128 256; do
  dir=data/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" "$svg" --output "$dir/kelpra.png"
done
cp data/icons/hicolor/64x64/apps/kelpra.png src/qt/resources/kelpra.png
