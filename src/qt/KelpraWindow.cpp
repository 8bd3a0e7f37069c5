/*
 * Builds the main window's controls with Qt Widgets at fixed pixel positions and hands menu,
 * button, resize, show, close and drop events to a TKelpraMain it owns, which reaches the controls
 * back through the TKelpraView methods below. Text crosses between the program's byte strings and
 * QString only through Q and Bytes, in the locale's 8-bit encoding. Outer bounds loaded on the
 * first show are held until the native window reports its frame on an expose, then applied once by
 * KeepLoadedBounds. Dialogs, the beep and the keyboard query go through the global DesktopHooks,
 * and the status bar is painted panel by panel and read out to assistive technology as a value.
 */
#include "qt/KelpraWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>
#include <limits>

#include "core/ui_gate.h"
#include "rules/field_text.h"

// The hooks that MessageBeep, MessageBox, ExecuteOpenDialog and ShiftHeld call; its constructor
// stores the real desktop's calls, which a test can overwrite member by member.
TDesktopHooks DesktopHooks;

namespace {

// Texts cross into the toolkit here and only here: bytes in the locale's encoding inside,
// QString in the widgets.
QString Q(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }
// The reverse of Q: a character the locale's encoding lacks cannot come back as itself.
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// Sized in pixels rather than points, so text takes the same pixels whatever the screen's
// resolution; the families are tried in the order given.
QFont PixelFont(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top, bool centred)
{
    // Placed at fixed coordinates in its parent; ApplyPanelLayout later moves some of these labels
    // sideways, never up or down.
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->move(left, top);
    // Centring works inside the label's own rectangle, which the next line makes exactly as wide
    // as the text, so left is the label's left edge either way.
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->resize(label->sizeHint());  // a label is as wide as its text
    return label;
}

// Calls handed over by a worker run in the UI thread's event loop.
std::shared_ptr<core::UiGate> OpenUiGate()
{
    return core::UiGate::Open([](std::function<void()> call) {
        // With qApp as the context object and a queued connection, the call runs later in the UI
        // thread's event loop, whichever thread posts it.
        QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
    });
}

}  // namespace

// --- the desktop as the program meets it ------------------------------------------------

TDesktopHooks::TDesktopHooks()
    : MessageBeep([] { QApplication::beep(); }),
      MessageBox([](QWidget* owner, const QString& text, const QString& caption, bool error) {
          // Modal: exec runs a nested event loop until Ok is pressed; a null owner leaves the box
          // without a parent.
          QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                          QMessageBox::Ok, owner);
          box.exec();
      }),
      OpenFiles([](QWidget* owner, const core::TOpenDialogSetup& setup,
                   std::vector<std::string>& files) {
          QFileDialog box(owner);
          box.setFileMode(QFileDialog::ExistingFiles);
          box.setAcceptMode(QFileDialog::AcceptOpen);
          QStringList filters;
          for (const auto& entry : setup.Filter) {
              QStringList patterns;
              for (const auto& p : entry.Patterns) patterns << Q(p);
              // One Qt name filter per entry, e.g. Name "Archives" with patterns *.a and *.b gives
              // "Archives (*.a *.b)".
              filters << Q(entry.Name) + " (" + patterns.join(' ') + ")";
          }
          box.setNameFilters(filters);
          // Qt's own dialog everywhere: name filters match without regard to case.
          box.setOption(QFileDialog::DontUseNativeDialog);
          // An empty FileName leaves the dialog's own starting selection.
          if (!setup.FileName.empty()) box.selectFile(Q(setup.FileName));
          if (box.exec() != QDialog::Accepted) return false;
          // Appends to files without clearing it; on cancel files is left as it was.
          for (const auto& f : box.selectedFiles()) files.push_back(Bytes(f));
          return true;
      }),
      // The keyboard as it is now: a close from the window manager brings no key event,
      // so the modifiers of the last event may be long out of date.
      ShiftHeld([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); })
{
}

// --- status bar --------------------------------------------------------------------------

namespace {

// The status line is painted, not held by a child label: assistive technology reads it
// as the status bar's value.
class TStatusBarAccessible : public QAccessibleWidget {
public:
    // Qt's status bar role, so the widget is announced as a status bar although it paints its own
    // panels.
    explicit TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override
    {
        // The factory below builds this only for a TStatusBar, so the cast holds.
        const auto& panels = static_cast<TStatusBar*>(widget())->Panels;
        // Only the first panel is read out; with no panels the value is empty, and every other
        // text role falls back to the widget's defaults.
        if (t == QAccessible::Value) return panels.empty() ? QString() : Q(panels[0].Text);
        return QAccessibleWidget::text(t);
    }
};

// Asked by Qt for each object needing an interface; a null answer for anything but a TStatusBar
// leaves that object to the other factories.
QAccessibleInterface* StatusBarAccessible(const QString&, QObject* object)
{
    auto* bar = dynamic_cast<TStatusBar*>(object);
    return bar ? new TStatusBarAccessible(bar) : nullptr;
}

}  // namespace

// Starts with two empty panels, so the first paint draws two sunken frames before any text
// arrives.
TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent), Panels(2), grip_(new QSizeGrip(this))
{
    // A function-local static initialises once per process, so only the first status bar installs
    // the factory, however many are built.
    static const bool accessible = (QAccessible::installFactory(StatusBarAccessible), true);
    (void)accessible;
    setFocusPolicy(Qt::NoFocus);
    // Not in a layout, so it gets its hint size here and resizeEvent places it.
    grip_->resize(grip_->sizeHint());
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    // Panels run left to right from x = 0; each takes its own Width except the last, which takes
    // what remains. E.g. width 500 and panels of Width 200 and anything: the first frame covers 0
    // to 198, the second starts at 200 and is 298 wide.
    for (size_t i = 0; i < Panels.size(); ++i) {
        const bool last = i + 1 == Panels.size();
        // A panel of zero or negative width draws nothing and adds nothing to x, so later panels
        // do not shift left.
        const int w = last ? width() - x : Panels[i].Width;
        if (w > 0) {
            QRect r(x, 2, w - 2, height() - 2);
            qDrawShadePanel(&painter, r, palette(), true, 1);
            // Elided to the frame's width less 4, matching the 2-pixel inset each side used to
            // draw it.
            QString text = fontMetrics().elidedText(Q(Panels[i].Text), Qt::ElideRight, r.width() - 4);
            painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        x += std::max(0, w);
    }
}

void TStatusBar::resizeEvent(QResizeEvent*)
{
    // Keeps the grip in the bottom-right corner, over the last panel, which always reaches the
    // right edge.
    grip_->move(width() - grip_->width(), height() - grip_->height());
}

// --- the window --------------------------------------------------------------------------

TKelpraWindow::TKelpraWindow(std::function<std::string()> programFileName)
{
    setWindowTitle(QStringLiteral("Kelpra"));
    // Set on the window, so every child inherits this pixel font unless given its own.
    setFont(PixelFont({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"}));
    setBackgroundRole(QPalette::Button);

    MainMenu1 = menuBar();
    // Its own font stops it inheriting the window's pixel font set above; the status bar does the
    // same.
    MainMenu1->setFont(QApplication::font());
    File1 = MainMenu1->addMenu(QString::fromUtf8("ファイル(&F)"));
    Exit1 = File1->addAction(QString::fromUtf8("終了(&X)"));
    Command1 = MainMenu1->addMenu(QString::fromUtf8("コマンド(&C)"));
    Compress1 = Command1->addAction(QString::fromUtf8("圧縮(&C)"));
    Decompress1 = Command1->addAction(QString::fromUtf8("復元(&D)"));
    Test1 = Command1->addAction(QString::fromUtf8("検査(&T)"));
    List1 = Command1->addAction(QString::fromUtf8("一覧(&L)"));
    // Kept as a member so the separator too gets an object name below.
    N1 = Command1->addSeparator();
    License1 = Command1->addAction(QString::fromUtf8("ライセンス表示(&S)"));
    Help1 = Command1->addAction(QString::fromUtf8("ヘルプ(&H)"));
    Version1 = Command1->addAction(QString::fromUtf8("バージョン(&V)"));
    Help2 = MainMenu1->addMenu(QString::fromUtf8("ヘルプ(&H)"));
    About1 = Help2->addAction(QString::fromUtf8("バージョン情報(&A)..."));

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    Panel1 = new QWidget(client);
    Panel1->setFixedHeight(105);
    // Lets the column shrink the panel to nothing; controls beyond its width are then clipped.
    Panel1->setMinimumWidth(0);
    Label1 = MakeLabel(Panel1, "ファイル名(&N):", 8, 12, false);
    Label2 = MakeLabel(Panel1, "圧縮レベル(&L):", 8, 64, false);
    Label3 = MakeLabel(Panel1, "速度重視", 72, 40, true);
    Label4 = MakeLabel(Panel1, "圧縮率重視", 408, 40, true);
    Label5 = MakeLabel(Panel1, "1", 88, 80, true);
    Label6 = MakeLabel(Panel1, "best", 424, 80, true);
    Label7 = MakeLabel(Panel1, "9", 392, 80, true);
    Label8 = MakeLabel(Panel1, "7", 312, 80, true);
    EditFileName1 = new QLineEdit(Panel1);
    // Its width is only a starting value: ApplyPanelLayout resets it from MeasurePanel on each
    // width change of the panel.
    EditFileName1->setGeometry(96, 8, 345, 20);
    EditFileName1->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
    ButtonBrowse = new QPushButton(QStringLiteral("..."), Panel1);
    ButtonBrowse->setGeometry(448, 8, 20, 20);
    ButtonBrowse->setAutoDefault(false);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setGeometry(90, 56, 356, 25);
    // Ten positions starting at 7, a tick at each; arrow keys move one step, Page Up and Page Down
    // two.
    TrackBar1->setRange(1, 10);
    TrackBar1->setValue(7);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    TrackBar1->setFocusPolicy(Qt::StrongFocus);
    // Alt with the letter after & in each label's caption moves focus to its buddy.
    Label1->setBuddy(EditFileName1);
    Label2->setBuddy(TrackBar1);
    column->addWidget(Panel1);

    Memo1 = new QPlainTextEdit(client);
    Memo1->setFont(PixelFont({QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic"}));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the memo instead of being typed into it, which a read-only memo would refuse
    // anyway.
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Always shown, so the wrapping width does not change as lines come and go.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setMinimumSize(0, 0);
    // Stretch 1: the memo takes all height left by the fixed-height panel and status bar.
    column->addWidget(Memo1, 1);

    StatusBar1 = new TStatusBar(client);
    StatusBar1->setFont(QApplication::font());
    StatusBar1->setFixedHeight(19);
    column->addWidget(StatusBar1);

    // Tab order runs file name, browse button, slider, memo; focus starts in the file name field.
    setTabOrder(EditFileName1, ButtonBrowse);
    setTabOrder(ButtonBrowse, TrackBar1);
    setTabOrder(TrackBar1, Memo1);
    EditFileName1->setFocus();

    // Built only after every control exists, since it reaches them through the view.
    FKelpra = std::make_unique<TKelpraMain>(*this, OpenUiGate());
    // An empty function leaves TKelpraMain's own program file name in place.
    if (programFileName) FKelpra->ProgramFileName = std::move(programFileName);
    TKelpraMain* kelpra = FKelpra.get();

    connect(Exit1, &QAction::triggered, this, [kelpra] { kelpra->Exit1Click(); });
    connect(Compress1, &QAction::triggered, this, [kelpra] { kelpra->Compress1Click(); });
    connect(Decompress1, &QAction::triggered, this, [kelpra] { kelpra->Decompress1Click(); });
    connect(Test1, &QAction::triggered, this, [kelpra] { kelpra->Test1Click(); });
    connect(List1, &QAction::triggered, this, [kelpra] { kelpra->List1Click(); });
    connect(License1, &QAction::triggered, this, [kelpra] { kelpra->License1Click(); });
    connect(Help1, &QAction::triggered, this, [kelpra] { kelpra->Help1Click(); });
    connect(Version1, &QAction::triggered, this, [kelpra] { kelpra->Version1Click(); });
    connect(About1, &QAction::triggered, this, [kelpra] { kelpra->About1Click(); });
    connect(ButtonBrowse, &QPushButton::clicked, this, [kelpra] { kelpra->ButtonBrowseClick(); });
    // A single-line field holds no line breaks: what it holds is what it shows.
    connect(EditFileName1, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Setting the flattened text below fires this handler again; this check returns at once
        // once the text holds neither CR nor LF.
        if (!text.contains('\r') && !text.contains('\n')) return;
        const int cursor = EditFileName1->cursorPosition();
        // Through UTF-8 both ways, so no character is lost apart from what SingleLineText changes.
        const QString single = QString::fromUtf8(rules::SingleLineText(text.toStdString()));
        EditFileName1->setText(single);
        // Clamped to the new length, e.g. a cursor at 12 in text now 10 long goes to 10.
        EditFileName1->setCursorPosition(std::min<int>(cursor, single.size()));
    });
    // Their resizes reach eventFilter, which forwards them to TKelpraMain.
    Panel1->installEventFilter(this);
    StatusBar1->installEventFilter(this);

    // Drops anywhere on the window come here; the text controls would take them as text.
    setAcceptDrops(true);
    // Off on both text controls, so a drop over them passes up to the window's dragEnterEvent and
    // dropEvent.
    EditFileName1->setAcceptDrops(false);
    Memo1->setAcceptDrops(false);

    // Names for test tools: the object name is the control's name in the code.
#define KELPRA_NAMED(control) std::pair<QObject*, const char*>(control, #control)
    // The macro turns each member's identifier into its object name, e.g. Memo1 becomes "Memo1";
    // the window itself is named "KelpraMain".
    for (auto [control, name] :
         {std::pair<QObject*, const char*>(this, "KelpraMain"), KELPRA_NAMED(StatusBar1),
          KELPRA_NAMED(Memo1), KELPRA_NAMED(MainMenu1), KELPRA_NAMED(File1), KELPRA_NAMED(Exit1),
          KELPRA_NAMED(Panel1), KELPRA_NAMED(EditFileName1), KELPRA_NAMED(Label1),
          KELPRA_NAMED(ButtonBrowse), KELPRA_NAMED(TrackBar1), KELPRA_NAMED(Label2),
          KELPRA_NAMED(Label3), KELPRA_NAMED(Label4), KELPRA_NAMED(Label5), KELPRA_NAMED(Label6),
          KELPRA_NAMED(Label7), KELPRA_NAMED(Label8), KELPRA_NAMED(Command1),
          KELPRA_NAMED(Compress1), KELPRA_NAMED(Decompress1), KELPRA_NAMED(Test1),
          KELPRA_NAMED(List1), KELPRA_NAMED(N1), KELPRA_NAMED(Help1), KELPRA_NAMED(Version1),
          KELPRA_NAMED(License1), KELPRA_NAMED(Help2), KELPRA_NAMED(About1)})
        control->setObjectName(QLatin1String(name));
#undef KELPRA_NAMED
    // And for assistive technology: what the control is, in the window's language. Labels
    // and menu items speak for themselves by their captions; a menu is named by its own.
    const std::pair<QWidget*, const char*> accessibleNames[] = {
        {StatusBar1, "状態"},       {Memo1, "出力"},        {MainMenu1, "メニューバー"},
        {Panel1, "入力"},           {EditFileName1, "ファイル名"}, {ButtonBrowse, "参照"},
        {TrackBar1, "圧縮レベル"}};
    for (auto [control, name] : accessibleNames) control->setAccessibleName(QString::fromUtf8(name));
    // Named by its title without the mnemonic sign, e.g. "ファイル(&F)" becomes "ファイル(F)".
    for (QMenu* menu : {File1, Command1, Help2})
        menu->setAccessibleName(QString(menu->title()).remove(QLatin1Char('&')));

    layout()->setSizeConstraint(QLayout::SetNoConstraint);  // no minimum size of its own
    move(245, 131);
    // The menu bar's height is added so the area below it keeps the same height whatever the menu
    // font.
    resize(536, 346 + MainMenu1->sizeHint().height());
}

TKelpraWindow::~TKelpraWindow()
{
    // Off screen first; FormDestroy then runs while FKelpra and every control are still alive,
    // since members and children go only after this body.
    hide();
    FKelpra->FormDestroy();
}

void TKelpraWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Acts once, on the first show the program itself asks for; a spontaneous show from the window
    // system is skipped.
    if (!event->spontaneous() && !FShown) {
        FShown = true;
        // The outer size as built, taken before FormShow can change it from the settings.
        FDesignSize = QSize(Bounds().width, Bounds().height);
        FKelpra->FormShow();
        const rules::WindowBounds loaded = Bounds();
        // Taken after FormShow: before mapping the frame counts as nothing, so these are the
        // loaded bounds and wait here for the real frame.
        FLoadedBounds = QRect(loaded.left, loaded.top, loaded.width, loaded.height);
        // Expose events of the native window now reach eventFilter and KeepLoadedBounds.
        if (windowHandle()) windowHandle()->installEventFilter(this);
    }
}

void TKelpraWindow::closeEvent(QCloseEvent* event)
{
    bool CanClose = true;
    // TKelpraMain can clear CanClose; the close is then ignored and the window stays open.
    FKelpra->FormCloseQuery(CanClose);
    if (CanClose)
        event->accept();
    else
        event->ignore();
}

bool TKelpraWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Runs on every expose; only the first after the show finds FLoadedBounds set.
    if (watched == windowHandle() && event->type() == QEvent::Expose) KeepLoadedBounds();
    if (event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        // The panel's height is fixed, so only a change of width matters to its layout.
        if (watched == Panel1 && resize->size().width() != resize->oldSize().width())
            FKelpra->Panel1Resize();
        else if (watched == StatusBar1)
            FKelpra->StatusBar1Resize();
    }
    // Passes every event on; nothing is consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void TKelpraWindow::KeepLoadedBounds()
{
    // Once mapped, a window manager's frame shows in the margins. Put the frame where the
    // settings say, and make the outer size theirs unless they left the design size.
    if (!FLoadedBounds) return;
    QRect outer = *FLoadedBounds;
    // Cleared before the frame check, so an expose that reports no frame ends the attempt too and
    // the geometry set before mapping stays.
    FLoadedBounds.reset();
    QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    // A loaded size smaller than the frame now known would leave no client area at all,
    // and the window would vanish: fit it again, as the system would.
    const rules::WindowBounds fitted = rules::FitWindowSize(
        {outer.x(), outer.y(), outer.width(), outer.height()}, SizeLimits());
    // At the design size the client size stays as it is; otherwise the fitted outer size less the
    // frame, e.g. 600 by 400 with frame margins 4, 24, 4, 4 (left, top, right, bottom) gives a
    // client 592 by 372.
    QSize client = outer.size() == FDesignSize ? size()
                                               : QSize(fitted.width, fitted.height).shrunkBy(frame);
    // setGeometry takes the client rectangle, so it moves in by the frame's left and top margins
    // to put the outer corner at the loaded position.
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), client));
}

// --- TKelpraView -------------------------------------------------------------------------

std::string TKelpraWindow::FileNameText() { return Bytes(EditFileName1->text()); }

// Fires textChanged, so line breaks are flattened by the handler in the constructor.
void TKelpraWindow::SetFileNameText(const std::string& text) { EditFileName1->setText(Q(text)); }

int TKelpraWindow::TrackBarPosition() { return TrackBar1->value(); }

void TKelpraWindow::ShowMemoLines(const std::vector<std::string>& lines)
{
    // Lines joined by '\n' without a trailing one; the memo's contents are replaced, and an empty
    // vector clears it.
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += Q(lines[i]);
    }
    Memo1->setPlainText(text);
}

void TKelpraWindow::PaintStatusBar(const std::vector<core::TStatusPanel>& panels)
{
    // Replaces every panel; the last still stretches to the right edge whatever its Width.
    StatusBar1->Panels = panels;
    StatusBar1->repaint();  // paint now, not at the next idle moment
}

int TKelpraWindow::StatusBarWidth() { return StatusBar1->width(); }

// The menu's own action: disabling it greys the Command title on the bar and keeps the menu from
// opening.
void TKelpraWindow::SetCommandMenuEnabled(bool enabled) { Command1->menuAction()->setEnabled(enabled); }

rules::PanelLayoutInput TKelpraWindow::MeasurePanel()
{
    rules::PanelLayoutInput in;
    // Current pixel widths; the label widths are their text widths set by MakeLabel.
    in.panelWidth = Panel1->width();
    in.editLeft = EditFileName1->x();
    in.buttonWidth = ButtonBrowse->width();
    in.label3Width = Label3->width();
    in.label4Width = Label4->width();
    in.label5Width = Label5->width();
    in.label6Width = Label6->width();
    in.label7Width = Label7->width();
    in.label8Width = Label8->width();
    return in;
}

void TKelpraWindow::ApplyPanelLayout(const rules::PanelLayout& out)
{
    // Only widths of the edit and slider and horizontal positions change; heights and vertical
    // positions stay.
    EditFileName1->resize(out.editWidth, EditFileName1->height());
    ButtonBrowse->move(out.buttonLeft, ButtonBrowse->y());
    TrackBar1->resize(out.trackBarWidth, TrackBar1->height());
    Label3->move(out.label3Left, Label3->y());
    Label5->move(out.label5Left, Label5->y());
    Label4->move(out.label4Left, Label4->y());
    Label6->move(out.label6Left, Label6->y());
    Label7->move(out.label7Left, Label7->y());
    Label8->move(out.label8Left, Label8->y());
}

rules::WindowBounds TKelpraWindow::Bounds()
{
    // Outer bounds including the window manager's frame; before mapping they equal geometry().
    const QRect outer = frameGeometry();
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

void TKelpraWindow::SetBounds(const rules::WindowBounds& b)
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // The frame as it is now (nothing before the window is mapped).
    const int frameWidth = outer.width() - inner.width();
    const int frameHeight = outer.height() - inner.height();
    // Each part is applied only when it differs, avoiding a needless move or resize.
    if (b.left != outer.x() || b.top != outer.y()) move(b.left, b.top);
    if (b.width != outer.width() || b.height != outer.height())
        resize(b.width - frameWidth, b.height - frameHeight);
}

rules::WindowSizeLimits TKelpraWindow::SizeLimits()
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int frameWidth = outer.width() - inner.width();
    const int frameHeight = outer.height() - inner.height();
    // The least a window is shown at: a small client area below the menu bar. Under a
    // window manager a client area of a pixel or two is not always mapped.
    rules::WindowSizeLimits limits;
    limits.minWidth = frameWidth + 16;
    // The menu bar's height counts too, so the 16 pixels are below it.
    limits.minHeight = frameHeight + MainMenu1->sizeHint().height() + 16;
    // The most: the largest screen's available area plus the frame.
    int maxWidth = 0, maxHeight = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Width and height are maximised separately and may come from different screens, e.g.
        // areas 1920 by 1040 and 1280 by 1400 give 1920 by 1400 before the frame is added.
        maxWidth = std::max(maxWidth, screen->availableGeometry().width());
        maxHeight = std::max(maxHeight, screen->availableGeometry().height());
    }
    // With no screen reported there is no upper limit.
    limits.maxWidth = maxWidth > 0 ? maxWidth + frameWidth : std::numeric_limits<int>::max();
    limits.maxHeight = maxHeight > 0 ? maxHeight + frameHeight : std::numeric_limits<int>::max();
    return limits;
}

void TKelpraWindow::MessageBeep() { DesktopHooks.MessageBeep(); }

void TKelpraWindow::MessageBox(const std::string& text, const std::string& caption, bool error)
{
    // A hidden window is not given as owner; the box then has no parent.
    DesktopHooks.MessageBox(isVisible() ? this : nullptr, Q(text), Q(caption), error);
}

bool TKelpraWindow::ExecuteOpenDialog(const core::TOpenDialogSetup& setup,
                                      std::vector<std::string>& files)
{
    return DesktopHooks.OpenFiles(this, setup, files);
}

bool TKelpraWindow::ShiftHeld() { return DesktopHooks.ShiftHeld(); }

// Goes through closeEvent, so FormCloseQuery can still refuse.
void TKelpraWindow::Close() { close(); }

// --- drops -------------------------------------------------------------------------------

void TKelpraWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted; a drag of plain text is refused.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TKelpraWindow::dropEvent(QDropEvent* event)
{
    std::vector<std::string> items;
    // URLs that are not local files are skipped; an empty list still reaches WMDropFiles.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) items.push_back(Bytes(url.toLocalFile()));
    FKelpra->WMDropFiles(items);
    event->acceptProposedAction();
}
