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

enum class TControlKind { Panel, Label, Edit, Button, TrackBar, Memo, StatusBar };

// The font a control shows its text in.
enum class TFontKind {
    Window,  // the window's proportional face
    Fixed,   // the output pane's fixed-pitch face
    System,  // the system's own for that kind of control
};

struct TRect {
    int Left, Top, Width, Height;
};

struct ControlDescription {
    const char* Name;
    TControlKind Kind;
    const char* Parent;  // a control's name, or "" for the window's client area
    const char* Caption;
    TRect Bounds;  // in the parent, at the design size; a label's size follows its text
    const char* AccessibleName;  // "" where the caption speaks for the control
    TFontKind Font;
    bool TabStop;
    bool Centred;              // a label's text
    const char* FocusControl;  // where a label's mnemonic moves the focus, or ""
};

// In creation order, which is also the order of Tab; a label comes right before the
// control its mnemonic leads to.
inline constexpr ControlDescription kControls[] = {
    {"Panel1", TControlKind::Panel, "", "", {0, 0, 536, 105}, "入力", TFontKind::Window, false, false, ""},
    {"Label1", TControlKind::Label, "Panel1", "ファイル名(&N):", {8, 12, 71, 12}, "", TFontKind::Window, false, false, "EditFileName1"},
    {"EditFileName1", TControlKind::Edit, "Panel1", "", {96, 8, 345, 20}, "ファイル名", TFontKind::Window, true, false, ""},
    {"ButtonBrowse", TControlKind::Button, "Panel1", "...", {448, 8, 20, 20}, "参照", TFontKind::Window, true, false, ""},
    {"Label2", TControlKind::Label, "Panel1", "圧縮レベル(&L):", {8, 64, 73, 12}, "", TFontKind::Window, false, false, "TrackBar1"},
    {"TrackBar1", TControlKind::TrackBar, "Panel1", "", {90, 56, 356, 25}, "圧縮レベル", TFontKind::Window, true, false, ""},
    {"Label3", TControlKind::Label, "Panel1", "速度重視", {72, 40, 48, 12}, "", TFontKind::Window, false, true, ""},
    {"Label4", TControlKind::Label, "Panel1", "圧縮率重視", {408, 40, 60, 12}, "", TFontKind::Window, false, true, ""},
    {"Label5", TControlKind::Label, "Panel1", "1", {88, 80, 6, 12}, "", TFontKind::Window, false, true, ""},
    {"Label6", TControlKind::Label, "Panel1", "best", {424, 80, 22, 12}, "", TFontKind::Window, false, true, ""},
    {"Label7", TControlKind::Label, "Panel1", "9", {392, 80, 6, 12}, "", TFontKind::Window, false, true, ""},
    {"Label8", TControlKind::Label, "Panel1", "7", {312, 80, 6, 12}, "", TFontKind::Window, false, true, ""},
    {"Memo1", TControlKind::Memo, "", "", {0, 105, 536, 222}, "出力", TFontKind::Fixed, true, false, ""},
    {"StatusBar1", TControlKind::StatusBar, "", "", {0, 327, 536, 19}, "状態", TFontKind::System, false, false, ""},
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

enum class TMenuKind { Menu, Item, Separator };

struct MenuDescription {
    const char* Name;
    TMenuKind Kind;  // a menu on the bar, or an entry of the menu before it
    const char* Caption;
    void (*OnClick)(TKelpraMain& Form);  // items only: calls the handler of that name
};

inline constexpr MenuDescription kMenus[] = {
    {"File1", TMenuKind::Menu, "ファイル(&F)", nullptr},
    {"Stop1", TMenuKind::Item, "upxを中止(&S)", [](TKelpraMain& f) { f.Stop1Click(); }},
    {"Exit1", TMenuKind::Item, "終了(&X)", [](TKelpraMain& f) { f.Exit1Click(); }},
    {"Command1", TMenuKind::Menu, "コマンド(&C)", nullptr},
    {"Compress1", TMenuKind::Item, "圧縮(&C)", [](TKelpraMain& f) { f.Compress1Click(); }},
    {"Decompress1", TMenuKind::Item, "復元(&D)", [](TKelpraMain& f) { f.Decompress1Click(); }},
    {"Test1", TMenuKind::Item, "検査(&T)", [](TKelpraMain& f) { f.Test1Click(); }},
    {"List1", TMenuKind::Item, "一覧(&L)", [](TKelpraMain& f) { f.List1Click(); }},
    {"N1", TMenuKind::Separator, "-", nullptr},
    {"License1", TMenuKind::Item, "ライセンス表示(&S)", [](TKelpraMain& f) { f.License1Click(); }},
    {"Help1", TMenuKind::Item, "ヘルプ(&H)", [](TKelpraMain& f) { f.Help1Click(); }},
    {"Version1", TMenuKind::Item, "バージョン(&V)", [](TKelpraMain& f) { f.Version1Click(); }},
    {"Help2", TMenuKind::Menu, "ヘルプ(&H)", nullptr},
    {"About1", TMenuKind::Item, "バージョン情報(&A)...", [](TKelpraMain& f) { f.About1Click(); }},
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
