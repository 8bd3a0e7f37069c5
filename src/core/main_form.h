#pragma once
// The main window at its design size: its controls and its menus, described once. Each
// front-end builds its window from these tables in one loop and dispatches menu commands
// through them; what the window does is TKelpraMain's (Main.h).
//
// Texts are the program's own, in UTF-8, as every text of the core.

#include <cstddef>
#include <iterator>
#include <string_view>

#include "core/Main.h"

namespace core {

enum class ControlKind { Panel, Label, Edit, Button, TrackBar, Memo, StatusBar };

// The font a control shows its text in.
enum class FontKind {
    Window,  // the window's proportional face
    Fixed,   // the output pane's fixed-pitch face
    System,  // the system's own for that kind of control
};

struct Rect {
    int Left, Top, Width, Height;
};

struct ControlDescription {
    const char* Name;
    ControlKind Kind;
    const char* Parent;  // a control's name, or "" for the window's client area
    const char* Caption;
    Rect Bounds;  // in the parent, at the design size; a label's size follows its text
    const char* AccessibleName;  // "" where the caption speaks for the control
    FontKind Font;
    bool TabStop;
    bool Centred;              // a label's text
    const char* FocusControl;  // where a label's mnemonic moves the focus, or ""
};

// In creation order, which is also the order of Tab; a label comes right before the
// control its mnemonic leads to.
inline constexpr ControlDescription kControls[] = {
    {"Panel1", ControlKind::Panel, "", "", {0, 0, 536, 105}, "入力", FontKind::Window, false, false, ""},
    {"Label1", ControlKind::Label, "Panel1", "ファイル名(&N):", {8, 12, 71, 12}, "", FontKind::Window, false, false, "EditFileName1"},
    {"EditFileName1", ControlKind::Edit, "Panel1", "", {96, 8, 345, 20}, "ファイル名", FontKind::Window, true, false, ""},
    {"ButtonBrowse", ControlKind::Button, "Panel1", "...", {448, 8, 20, 20}, "参照", FontKind::Window, true, false, ""},
    {"Label2", ControlKind::Label, "Panel1", "圧縮レベル(&L):", {8, 64, 73, 12}, "", FontKind::Window, false, false, "TrackBar1"},
    {"TrackBar1", ControlKind::TrackBar, "Panel1", "", {90, 56, 356, 25}, "圧縮レベル", FontKind::Window, true, false, ""},
    {"Label3", ControlKind::Label, "Panel1", "速度重視", {72, 40, 48, 12}, "", FontKind::Window, false, true, ""},
    {"Label4", ControlKind::Label, "Panel1", "圧縮率重視", {408, 40, 60, 12}, "", FontKind::Window, false, true, ""},
    {"Label5", ControlKind::Label, "Panel1", "1", {88, 80, 6, 12}, "", FontKind::Window, false, true, ""},
    {"Label6", ControlKind::Label, "Panel1", "best", {424, 80, 22, 12}, "", FontKind::Window, false, true, ""},
    {"Label7", ControlKind::Label, "Panel1", "9", {392, 80, 6, 12}, "", FontKind::Window, false, true, ""},
    {"Label8", ControlKind::Label, "Panel1", "7", {312, 80, 6, 12}, "", FontKind::Window, false, true, ""},
    {"Memo1", ControlKind::Memo, "", "", {0, 105, 536, 222}, "出力", FontKind::Fixed, true, false, ""},
    {"StatusBar1", ControlKind::StatusBar, "", "", {0, 327, 536, 19}, "状態", FontKind::System, false, false, ""},
};
inline constexpr std::size_t kControlCount = std::size(kControls);

// The slider's captions that the layout places, in the order of rules::PanelLayout's
// label arrays.
inline constexpr const char* kSliderCaptions[] = {"Label3", "Label4", "Label5",
                                                  "Label6", "Label7", "Label8"};

// The slider's range and steps.
struct TrackBarSettings {
    int Min, Max, Position, LineSize, PageSize, ThumbLength;
};
inline constexpr TrackBarSettings kTrackBar1 = {1, 10, 7, 1, 2, 16};

// The window itself.
struct FormDescription {
    const char* Name;
    const char* Caption;
    int Left, Top, ClientWidth, ClientHeight;  // where it opens without settings, and its size
    const char* Font;       // the window's face
    const char* FixedFont;  // the output pane's face
    int FontPixels;
    const char* MenuBar;                // the menu bar's name
    const char* MenuBarAccessibleName;  // and what it is, for assistive technology
};
inline constexpr FormDescription kForm = {
    "KelpraMain", "Kelpra", 245, 131, 536, 346, "ＭＳ Ｐゴシック", "ＭＳ ゴシック", 12,
    "MainMenu1", "メニューバー"};

enum class MenuKind { Menu, Item, Separator };

struct MenuDescription {
    const char* Name;
    MenuKind Kind;  // a menu on the bar, or an entry of the menu before it
    const char* Caption;
    void (*OnClick)(TKelpraMain& Form);  // items only: calls the handler of that name
};

inline constexpr MenuDescription kMenus[] = {
    {"File1", MenuKind::Menu, "ファイル(&F)", nullptr},
    {"Stop1", MenuKind::Item, "upxを中止(&S)", [](TKelpraMain& f) { f.Stop1Click(); }},
    {"Exit1", MenuKind::Item, "終了(&X)", [](TKelpraMain& f) { f.Exit1Click(); }},
    {"Command1", MenuKind::Menu, "コマンド(&C)", nullptr},
    {"Compress1", MenuKind::Item, "圧縮(&C)", [](TKelpraMain& f) { f.Compress1Click(); }},
    {"Decompress1", MenuKind::Item, "復元(&D)", [](TKelpraMain& f) { f.Decompress1Click(); }},
    {"Test1", MenuKind::Item, "検査(&T)", [](TKelpraMain& f) { f.Test1Click(); }},
    {"List1", MenuKind::Item, "一覧(&L)", [](TKelpraMain& f) { f.List1Click(); }},
    {"N1", MenuKind::Separator, "-", nullptr},
    {"License1", MenuKind::Item, "ライセンス表示(&S)", [](TKelpraMain& f) { f.License1Click(); }},
    {"Help1", MenuKind::Item, "ヘルプ(&H)", [](TKelpraMain& f) { f.Help1Click(); }},
    {"Version1", MenuKind::Item, "バージョン(&V)", [](TKelpraMain& f) { f.Version1Click(); }},
    {"Help2", MenuKind::Menu, "ヘルプ(&H)", nullptr},
    {"About1", MenuKind::Item, "バージョン情報(&A)...", [](TKelpraMain& f) { f.About1Click(); }},
};
inline constexpr std::size_t kMenuCount = std::size(kMenus);

// The menu whose items run the packer; disabled as a whole during a run.
inline constexpr std::string_view kCommandMenu = "Command1";

// Index of the control or menu entry of that name; kControlCount / kMenuCount if none.
std::size_t ControlIndex(std::string_view name);
std::size_t MenuIndex(std::string_view name);

// Runs the handler of the menu item at that index; nothing for menus and separators.
void MenuClick(TKelpraMain& form, std::size_t index);

}  // namespace core
