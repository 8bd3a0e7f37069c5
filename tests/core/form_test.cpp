// The window's description: what both front-ends build their controls and menus from.

#include "harness.h"

#include <set>
#include <string_view>

#include "core/main_form.h"

namespace {

using core::kControls;
using core::kMenus;

TEST(FormDescription, NamesAreUniqueAndEveryReferenceResolves)
{
    std::set<std::string_view> names;
    // Control and menu names share one set, so a name used by both a control and a menu fails just
    // as a repeated control name does.
    for (const auto& c : kControls) EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
    for (const auto& m : kMenus) EXPECT_TRUE(names.insert(m.Name).second) << m.Name;

    for (std::size_t i = 0; i < core::kControlCount; ++i) {
        const auto& c = kControls[i];
        SCOPED_TRACE(c.Name);
        // A parent comes first, so one pass in this order can build the window.
        if (*c.Parent) {
            EXPECT_LT(core::ControlIndex(c.Parent), i);
        }
        if (*c.FocusControl) {
            // Only a label may name a focus control, the target of its mnemonic.
            EXPECT_EQ(c.Kind, core::ControlKind::Label);
            // Right before it: a system that moves a mnemonic's focus to the next control
            // in creation order lands there.
            EXPECT_EQ(core::ControlIndex(c.FocusControl), i + 1);
            EXPECT_TRUE(kControls[i + 1].TabStop);
        }
    }
    // Each slider caption must name a control, and that control must be a label.
    for (const char* caption : core::kSliderCaptions)
        EXPECT_EQ(kControls[core::ControlIndex(caption)].Kind, core::ControlKind::Label) << caption;
    // An unknown name looks up to the count, one past the last entry, not to a valid index.
    EXPECT_EQ(core::ControlIndex("Nothing"), core::kControlCount);
    EXPECT_EQ(core::MenuIndex("Nothing"), core::kMenuCount);
}

TEST(FormDescription, TabGoesFieldButtonSliderPane)
{
    std::vector<std::string> order;
    // Tab order is the creation order of the controls marked TabStop.
    for (const auto& c : kControls)
        if (c.TabStop) order.push_back(c.Name);
    EXPECT_EQ(order, (Lines{"EditFileName1", "ButtonBrowse", "TrackBar1", "Memo1"}));
}

TEST(FormDescription, MenusHoldTheirItemsInOrder)
{
    ASSERT_EQ(kMenus[0].Kind, core::MenuKind::Menu);  // every item has a menu before it
    Lines layout;
    for (const auto& m : kMenus) {
        // An entry has a click handler exactly when it is an item, never when it is a menu.
        EXPECT_EQ(m.OnClick != nullptr, m.Kind == core::MenuKind::Item) << m.Name;
        // Menus are written flush and items indented two spaces, so one comparison checks both
        // order and nesting.
        layout.push_back((m.Kind == core::MenuKind::Menu ? "" : "  ") + std::string(m.Name));
    }
    EXPECT_EQ(layout, (Lines{"File1", "  Stop1", "  Exit1", "Command1", "  Compress1", "  Decompress1",
                             "  Test1", "  List1", "  N1", "  License1", "  Help1", "  Version1",
                             "Help2", "  About1"}));
    // The command menu's name must resolve to a menu, not to one of its items.
    EXPECT_EQ(kMenus[core::MenuIndex(core::kCommandMenu)].Kind, core::MenuKind::Menu);
}

class FormDispatchTest : public CoreTest {};

TEST_F(FormDispatchTest, EachItemRunsTheHandlerOfItsName)
{
    Show();
    view.fileName = "a.exe";
    const struct {
        const char* item;
        const char* echo;
    } commands[] = {
        {"Compress1", ">upx -7 a.exe"}, {"Decompress1", ">upx -d a.exe"}, {"Test1", ">upx -t a.exe"},
        {"List1", ">upx -l a.exe"},  {"License1", ">upx -L"},         {"Help1", ">upx -h"},
        {"Version1", ">upx -V"},
    };
    for (const auto& c : commands) {
        core::MenuClick(*kelpra, core::MenuIndex(c.item));
        // The run happens on a worker whose calls come back through the queue, so the echo is read
        // only after WaitUntil has pumped it to zero runs.
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; })) << c.item;
        EXPECT_EQ(PaneLines().at(0), c.echo) << c.item;
    }

    core::MenuClick(*kelpra, core::MenuIndex("About1"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, "Kelpra");

    core::MenuClick(*kelpra, core::MenuIndex("Exit1"));
    // Exit1 reaches Close, whose onClose asks FormCloseQuery and sets closed when closing is
    // allowed.
    EXPECT_TRUE(closed);

    // Menus and separators run nothing.
    for (const char* name : {"File1", "Command1", "N1", "Help2"}) core::MenuClick(*kelpra, core::MenuIndex(name));
    // Still one box: these clicks opened none.
    EXPECT_EQ(view.boxes.size(), 1u);
}

}  // namespace
