#!/usr/bin/env bash
# Installs the Debian 12 packages Kelpra needs, only those that are missing.
# Usage: scripts/install-deps.sh [--windows] [--tests] [--packages]
#   (none)             the Linux build
#   --windows          the Windows build alone (cross compiler)
#   --tests            both builds and everything their tests need
#   --windows --tests  the Windows build and its tests under Wine
#   --packages         both builds and what makes their packages (scripts/package.sh)
set -euo pipefail
windows=false tests=false packaging=false
for arg in "$@"; do
  case "$arg" in
    --windows) windows=true ;;
    --tests) tests=true ;;
    --packages) packaging=true ;;
    *) echo "usage: $0 [--windows] [--tests] [--packages]" >&2; exit 2 ;;
  esac
done
linux=true
[[ $windows == true && $packaging == false ]] && linux=false
[[ ($tests == true || $packaging == true) && $linux == true ]] && windows=true

packages=(cmake ninja-build)
if [[ $linux == true ]]; then
  packages+=(g++ qt6-base-dev libgl-dev libxcb1-dev fonts-ipafont-gothic)
  packages+=(qt6-translations-l10n)  # Qt's own dialogs in the desktop's language
  packages+=(qt6-wayland)  # Qt's Wayland platform: a Wayland session without XWayland
  # clang with libFuzzer's runtime for the fuzz targets.
  [[ $tests == true ]] && packages+=(libgtest-dev clang-14 libclang-rt-14-dev)
  # The install tests: the menu entry's and the AppStream data's validators, GLib's
  # launcher (gio) that starts the menu entry, ImageMagick for the README's screenshot.
  [[ $tests == true ]] && packages+=(desktop-file-utils appstream libglib2.0-bin imagemagick)
  # The screen reader's view (AT-SPI on a D-Bus session of the test's own).
  [[ $tests == true ]] && packages+=(at-spi2-core python3-pyatspi dbus)
  # A Wayland compositor with a headless output, for the program on Wayland.
  [[ $tests == true ]] && packages+=(weston)
  # A real screen reader that speaks the window, its speech logged: Orca, with
  # speech-dispatcher and eSpeak NG as its voice; the Japanese locale for its messages.
  [[ $tests == true ]] && packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales)
fi
if [[ $windows == true ]]; then
  # The posix thread model: GCC 12's win32 model has no std::thread.
  # icoutils: the program icon is made with icotool.
  packages+=(g++-mingw-w64-x86-64-posix icoutils)
  # The real packer's table builds 32-bit PE programs to pack.
  [[ $tests == true ]] && packages+=(gcc-mingw-w64-i686-posix)
  # GoogleTest's source, built by the cross build; Wine with a Japanese locale and fonts.
  [[ $tests == true ]] && packages+=(googletest wine wine64 locales fonts-ipafont-gothic)
  # The window's end-to-end tests: an XDND drag source in Python, ImageMagick's import for
  # the screenshot.
  [[ $tests == true ]] && packages+=(python3-xlib imagemagick)
fi
[[ $tests == true ]] && packages+=(xvfb xauth xdotool x11-utils openbox procps wmctrl)
# The packages: the Debian package's dependencies from the binary (dpkg-shlibdeps) and its
# check (lintian); the Windows installer (NSIS) and the zip. Their tests need them too.
if [[ $packaging == true || $tests == true ]]; then
  [[ $linux == true ]] && packages+=(dpkg-dev lintian)
  [[ $windows == true ]] && packages+=(nsis zip unzip)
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
