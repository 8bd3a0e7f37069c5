#!/usr/bin/env bash
# Installs the Debian 12 packages Kelpra needs, only those that are missing.
# Usage: scripts/install-deps.sh [--tests]
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-ipafont-gothic)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev xvfb xauth xdotool x11-utils openbox procps)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
