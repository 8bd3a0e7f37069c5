# Fonts at twice the size (QT_FONT_DPI=192) on a 1280x800 screen, where Qt lays the
# window out at twice its pixels: the window fits the screen, so it opens wholly on it,
# frame included, with no settings file and with one saved at the normal font size; the
# pane, the status line and the "..." button with it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_window_manager

# wholly_on_screen: the frame lies within the 1280x800 screen.
wholly_on_screen()
{
    local x y w h
    read -r x y w h <<<"$(outer_geometry)" || return 1
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800))
}

# large_font_round WHAT: starts with large fonts and expects the window wholly on the
# screen, at twice the design's width (the large font took), then ends it with Exit.
large_font_round()
{
    start_kelpra QT_FONT_DPI=192
    wait_until 5 wholly_on_screen || fail "$1: the frame is at '$(outer_geometry)' (left top width height), off the 1280x800 screen"
    local width
    read -r _ _ width _ <<<"$(geometry "$WINDOW")"
    ((width >= 1000)) || fail "$1: the window is $width pixels wide: the large font did not take"
    menu f x
    wait_kelpra_exit 10
    expect_clean_exit
}

note "no settings file: the design bounds"
large_font_round "without settings"

note "the bounds saved with the normal font size"
printf '%s\n' "[Main]" "Left=245" "Top=131" "Height=391" "Width=536" >"$INI"
large_font_round "with settings"
echo "PASS"
