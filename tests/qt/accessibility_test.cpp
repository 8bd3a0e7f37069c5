// The window as assistive technology and test tools see it: every control found by its
// name in the code, reachable from the window through Qt's accessibility interfaces with
// a name that says what it is, the slider's level as a value and the status line's text.

#include "harness.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <functional>
#include <map>
#include <tuple>

#include "core/UPXThrd.h"

namespace {

class AccessibilityTest : public WindowTest {
protected:
    // Every interface reached from the window by walking down its children, by object.
    std::map<QObject*, QAccessibleInterface*> Tree()
    {
        std::map<QObject*, QAccessibleInterface*> reached;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* iface,
                                                                   int depth) {
            if (!iface || depth > 12 || reached.count(iface->object())) return;
            reached[iface->object()] = iface;
            for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(window.get()), 0);
        return reached;
    }

    static QString Value(QObject* control)
    {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Value);
    }
};

#define CONTROL(control) w.control, #control

TEST_F(AccessibilityTest, EveryControlByItsNameWithAnAccessibleName)
{
    auto& w = Show();
    // The accessible name of each: given for what the caption does not say, else the
    // caption without its "&".
    const std::tuple<QObject*, const char*, const char*> controls[] = {
        {CONTROL(StatusBar1), "状態"},
        {CONTROL(Memo1), "出力"},
        {CONTROL(MainMenu1), "メニューバー"},
        {CONTROL(File1), "ファイル(F)"},
        {CONTROL(Exit1), "終了(X)"},
        {CONTROL(Panel1), "入力"},
        {CONTROL(EditFileName1), "ファイル名"},
        {CONTROL(Label1), "ファイル名(N):"},
        {CONTROL(ButtonBrowse), "参照"},
        {CONTROL(TrackBar1), "圧縮レベル"},
        {CONTROL(Label2), "圧縮レベル(L):"},
        {CONTROL(Label3), "速度重視"},
        {CONTROL(Label4), "圧縮率重視"},
        {CONTROL(Label5), "1"},
        {CONTROL(Label6), "best"},
        {CONTROL(Label7), "9"},
        {CONTROL(Label8), "7"},
        {CONTROL(Command1), "コマンド(C)"},
        {CONTROL(Compress1), "圧縮(C)"},
        {CONTROL(Decompress1), "復元(D)"},
        {CONTROL(Test1), "検査(T)"},
        {CONTROL(List1), "一覧(L)"},
        {CONTROL(N1), ""},  // the separator
        {CONTROL(License1), "ライセンス表示(S)"},
        {CONTROL(Help1), "ヘルプ(H)"},
        {CONTROL(Version1), "バージョン(V)"},
        {CONTROL(Help2), "ヘルプ(H)"},
        {CONTROL(About1), "バージョン情報(A)..."},
    };
    EXPECT_EQ(w.objectName(), "KelpraMain");
    const auto tree = Tree();
    for (const auto& [control, name, accessibleName] : controls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(w.findChildren<QObject*>(QLatin1String(name)), QList<QObject*>{control});
        const auto found = tree.find(control);
        ASSERT_NE(found, tree.end()) << "not reachable from the window";
        EXPECT_EQ(found->second->text(QAccessible::Name), QString::fromUtf8(accessibleName));
    }
}

TEST_F(AccessibilityTest, SliderReportsAndTakesTheLevel)
{
    auto& w = Show();
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(w.TrackBar1)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 10);
    EXPECT_EQ(value->currentValue().toInt(), 7);

    w.TrackBar1->setValue(10);  // "best"
    EXPECT_EQ(value->currentValue().toInt(), 10);
    // Assistive technology can move it too.
    value->setCurrentValue(3);
    EXPECT_EQ(w.TrackBar1->value(), 3);
}

TEST_F(AccessibilityTest, StatusLineIsTheStatusBarsValue)
{
    auto& w = Show();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.StatusBar1)->role(), QAccessible::StatusBar);
    EXPECT_EQ(Value(w.StatusBar1), "");  // nothing at start

    // A refused command: the line says why.
    Kelpra().Compress1Click();
    EXPECT_EQ(Value(w.StatusBar1), " " + QString::fromUtf8(kAskFileName));
    // While the packer runs, and once its output is in.
    ::setenv("FAKE_UPX_SLEEP", "0.3", 1);
    Kelpra().Version1Click();
    const QString running = " " + QString::fromUtf8(kStatusRunning);
    ASSERT_TRUE(WaitUntil([&] { return Value(w.StatusBar1) == running; }));
    ASSERT_TRUE(WaitUntil([this] { return Kelpra().FRunCount == 0; }));
    EXPECT_EQ(Value(w.StatusBar1), " ");
}

}  // namespace
