# Wine for running the Windows build here: source this file, then
#   wine_env_setup FOLDER   a private 64-bit prefix in FOLDER/wineprefix, made once (about
#                           13 s), with the ANSI code page 932 and the Japanese window
#                           faces mapped to the IPA fonts; starts a wineserver that stays
#                           up, so that every program then starts in under a second
#   wine_env_display FOLDER the same for programs with a window: a server still running for
#                           that prefix is ended first, since the desktop process it started
#                           serves the display of its own start, not DISPLAY as it is now
#   wine_env_run PROG ARGS  runs a Windows program in that prefix (returns its exit code)
#   wine_env_stop           ends that wineserver; only once the programs have exited, or
#                           what they wrote to the registry may be lost
# Needs the packages wine, wine64, locales and fonts-ipafont-gothic
# (scripts/install-deps.sh --windows --tests). DISPLAY is left as the caller set it:
# unset for programs without a window, a virtual X server for those with one.

WINE_ENV_LOADER=/usr/lib/wine/wine64

# The Japanese locale gives Wine the ANSI code page 932 (Shift-JIS).
wine_env_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  fi
}

# Windows' Japanese UI faces by name, as the window asks for them, drawn with the IPA
# fonts; without them Wine draws Japanese text as empty boxes.
wine_env_font_registry() {
  printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' \
    '"ＭＳ ゴシック"="IPAGothic"' \
    '"MS PGothic"="IPAPGothic"' \
    '"MS Gothic"="IPAGothic"' \
    '"MS UI Gothic"="IPAPGothic"' '' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; }
}

wine_env_setup() {
  local folder=$1
  mkdir -p "$folder"
  wine_env_locale
  # Quiet: a shell that read the locales before localedef added this one would warn.
  export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null
  WINEPREFIX=$(cd "$folder" && pwd)/wineprefix
  # No Mono or Gecko: nothing here needs them, and asking for them would hang headless.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [[ ! -f "$WINEPREFIX/.kelpra-ready" ]]; then
    rm -rf "$WINEPREFIX"
    DISPLAY= "$WINE_ENV_LOADER" wineboot -i >/dev/null 2>&1
    wine_env_font_registry >"$folder/fonts.reg"
    DISPLAY= "$WINE_ENV_LOADER" regedit /S "$folder/fonts.reg" >/dev/null 2>&1
    # Lets the server write the registry out before the prefix counts as ready.
    wineserver -w
    touch "$WINEPREFIX/.kelpra-ready"
  fi
  # Already running when set up twice: that server serves.
  wineserver -p 2>/dev/null || true
  # Wine's own services start with the first program and live as long as the server; started
  # here, they hold no pipe of the caller's open (a "| tee" would never end).
  "$WINE_ENV_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_env_display() {
  mkdir -p "$1"
  WINEPREFIX=$(cd "$1" && pwd)/wineprefix wine_env_stop
  wine_env_setup "$1"
}

wine_env_run() {
  "$WINE_ENV_LOADER" "$@"
}

wine_env_stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
