// The window as assistive technology and test tools see it: every control found by its
// name in the code, reachable from the window through Qt's accessibility interfaces with
// a name that says what it is, the slider's level as a value and the status line's text,
// and the events that tell of its changes.

// The recorder below is a bridge plugin linked into the tests.
#define QT_STATICPLUGIN

#include "harness.h"

#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QAccessibleValueInterface>
#include <QtPlugin>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "core/UPXThrd.h"

// What a platform's bridge is handed, as the AT-SPI bridge is: every event, whether an
// assistive technology is active or not (the offscreen platform never is).
struct RecordedEvent {
    QAccessible::Event type;
    QAccessibleInterface* source;
    QString removed, inserted;  // a text update's
};
static std::vector<RecordedEvent> recordedEvents;

class EventRecorder : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        RecordedEvent e{event->type(), event->accessibleInterface(), {}, {}};
        if (event->type() == QAccessible::TextUpdated) {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            e.removed = update->textRemoved();
            e.inserted = update->textInserted();
        }
        recordedEvents.push_back(e);
    }
};

class EventRecorderPlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE
                      "accessibility_events.json")
public:
    // Held here too: Qt keeps the bridge to the end and never deletes it.
    QAccessibleBridge* create(const QString&) override { return recorder = new EventRecorder; }
    static inline EventRecorder* recorder = nullptr;
};
Q_IMPORT_PLUGIN(EventRecorderPlugin)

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
        {CONTROL(Stop1), "upxを中止(S)"},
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
        {w.findChild<QAction*>("N1"), "N1", ""},  // the separator: no member of its own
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
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; }));
    EXPECT_EQ(Value(w.StatusBar1), " ");
}

TEST_F(AccessibilityTest, StatusLineIsReadAsTextAndEachChangeIsAnnounced)
{
    auto& w = Show();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.StatusBar1);
    ASSERT_NE(bar->textInterface(), nullptr);
    // The line is also the bar's last child before any announcement, a notification
    // holding it as name and text: what a screen reader reads a status bar by.
    QAccessibleInterface* line = bar->child(bar->childCount() - 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::Notification);
    EXPECT_EQ(line->parent(), bar);
    EXPECT_EQ(bar->indexOfChild(line), bar->childCount() - 1);
    ASSERT_NE(line->textInterface(), nullptr);
    auto text = [](QAccessibleInterface* iface) {
        QAccessibleTextInterface* t = iface->textInterface();
        return t->text(0, t->characterCount());
    };
    EXPECT_EQ(text(bar), "");
    EXPECT_TRUE(line->state().invisible);

    struct Step {
        const char* name;
        std::function<void()> act;
        QString line;
        // The bar's text update, and the announcements made meanwhile.
        QString removed;
        QStringList announced;
    };
    const QString askText = QString::fromUtf8(kAskFileName), ask = " " + askText;
    const QString runningText = QString::fromUtf8(kStatusRunning), running = " " + runningText;
    const QString cutText = QString::fromUtf8(kStatusCut);
    const Step steps[] = {
        // A refused command clears the line first, then says why.
        {"refused", [this] { Kelpra().Compress1Click(); }, ask, " ", {askText}},
        {"running", [this] { ::setenv("FAKE_UPX_SLEEP", "0.3", 1); Kelpra().Version1Click(); },
         running, " ", {runningText}},
        // A blank line is not heard: the end is said apart.
        {"finished", [] {}, " ", running, {QString::fromUtf8(kAnnounceFinished)}},
        {"refused again", [this] { Kelpra().Compress1Click(); }, ask, " ", {askText}},
        // Laying the panels out again says nothing new.
        {"resized", [&w] { w.resize(w.width() + 40, w.height()); QApplication::processEvents(); },
         ask, "", {}},
        {"cut", [this] { ClearStandInVariables(); ::setenv("FAKE_UPX_FLOOD", "1048577", 1); Kelpra().Version1Click(); },
         " " + cutText, running, {runningText, cutText}},
        // More announcements than the bar keeps: the oldest go, the latest stay readable.
        {"refused four times", [this] { for (int i = 0; i < 4; ++i) Kelpra().Compress1Click(); }, ask, " ",
         {askText, askText, askText, askText}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        recordedEvents.clear();
        step.act();
        // Until the line is there and, unless it is the run's, the run has ended.
        ASSERT_TRUE(WaitUntil([&] {
            return text(bar) == step.line && (step.line == running || KelpraMainProbe::RunCount(Kelpra()) == 0);
        }));
        EXPECT_EQ(text(bar), step.line);
        EXPECT_EQ(bar->text(QAccessible::Value), step.line);
        EXPECT_EQ(text(line), step.line);
        EXPECT_EQ(line->text(QAccessible::Name), step.line);
        EXPECT_EQ(line->state().invisible, step.line.trimmed().isEmpty());
        std::vector<RecordedEvent> barEvents, lineEvents;
        QStringList announced;
        for (const RecordedEvent& e : recordedEvents) {
            if (e.source == bar) barEvents.push_back(e);
            if (e.source == line) lineEvents.push_back(e);
            if (e.type != QAccessible::ObjectShow) continue;
            // Each announcement a child of the bar of its own, shown as it is made, with its
            // text for good.
            EXPECT_NE(e.source, line);
            EXPECT_EQ(e.source->role(), QAccessible::Notification);
            EXPECT_EQ(e.source->parent(), bar);
            EXPECT_GE(bar->indexOfChild(e.source), 0);
            EXPECT_FALSE(e.source->state().invisible);
            announced << e.source->text(QAccessible::Name);
        }
        EXPECT_EQ(announced, step.announced);
        // The latest announcement is the bar's last child, and still says what it said.
        if (!step.announced.isEmpty()) {
            EXPECT_EQ(bar->child(bar->childCount() - 1)->text(QAccessible::Name), step.announced.back());
            EXPECT_LE(bar->childCount(), bar->indexOfChild(line) + 1 + 4);
        }
        if (step.removed.isEmpty()) {
            EXPECT_TRUE(barEvents.empty());
            EXPECT_TRUE(lineEvents.empty());
            continue;
        }
        // The last update replaces the line before it with the line now; the line's child is
        // renamed, never shown or hidden (what is heard comes as the announcements).
        ASSERT_FALSE(barEvents.empty());
        EXPECT_EQ(barEvents.back().type, QAccessible::TextUpdated);
        EXPECT_EQ(barEvents.back().removed, step.removed);
        EXPECT_EQ(barEvents.back().inserted, step.line);
        ASSERT_FALSE(lineEvents.empty());
        for (const RecordedEvent& e : lineEvents) EXPECT_EQ(e.type, QAccessible::NameChanged);
    }

    // The text's place on screen: where the status line is drawn.
    QAccessibleTextInterface* t = bar->textInterface();
    const QRect second = t->characterRect(1);
    EXPECT_TRUE(QRect(w.StatusBar1->mapToGlobal(QPoint(0, 0)), w.StatusBar1->size()).contains(second));
    EXPECT_EQ(second.left(), w.StatusBar1->mapToGlobal(QPoint(2, 0)).x() +
                                 w.StatusBar1->fontMetrics().horizontalAdvance(" "));
    EXPECT_EQ(t->offsetAtPoint(second.center()), 1);
    EXPECT_EQ(t->characterRect(t->characterCount()), QRect());
}

}  // namespace

#include "accessibility_test.moc"
