#include "qt/kelpra_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <limits>

#include "core/ui_gate.h"
#include "qt/text.h"
#include "rules/field_text.h"
#include "rules/output_lines.h"

namespace {

// A pane line in its pieces, each a paragraph of its own.
void AppendPaneLine(QString& text, const std::string& line)
{
    bool first = true;
    for (const std::string& piece : rules::PaneLinePieces(line)) {
        if (!first) text += '\n';
        text += ToQt(piece);
        first = false;
    }
}

QFont PixelFont(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(core::kForm.FontPixels);
    font.setWeight(QFont::Normal);
    return font;
}

// The faces of the description first, then those that draw Japanese here.
QFont ControlFont(core::TFontKind kind)
{
    switch (kind) {
    case core::TFontKind::Window:
        return PixelFont({ToQt(core::kForm.Font), "IPAPGothic", "IPAGothic"});
    case core::TFontKind::Fixed:
        return PixelFont({ToQt(core::kForm.FixedFont), "IPAGothic"});
    case core::TFontKind::System:
        break;
    }
    return QApplication::font();
}

// Calls handed over by a worker run in the UI thread's event loop.
std::shared_ptr<core::UiGate> OpenUiGate()
{
    return core::UiGate::Open([](std::function<void()> call) {
        QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
    });
}

}  // namespace

// --- the window --------------------------------------------------------------------------

TKelpraWindow::TKelpraWindow(std::function<std::string()> programFileName)
{
    setObjectName(QLatin1String(core::kForm.Name));
    setWindowTitle(ToQt(core::kForm.Caption));
    setFont(ControlFont(core::TFontKind::Window));
    setBackgroundRole(QPalette::Button);

    MakeMenus();
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);
    QWidget* previousTabStop = nullptr;
    for (std::size_t i = 0; i < core::kControlCount; ++i) {
        const core::ControlDescription& d = core::kControls[i];
        QWidget* control = FControls[i] = MakeControl(d);
        if (!*d.Parent) {
            // The client area is a column: the panel on top, the pane taking what the
            // panel and the status bar leave.
            control->setParent(client);
            column->addWidget(control, d.Kind == core::TControlKind::Memo ? 1 : 0);
        }
        control->setObjectName(QLatin1String(d.Name));
        if (*d.AccessibleName) control->setAccessibleName(ToQt(d.AccessibleName));
        if (d.Font == core::TFontKind::Fixed) control->setFont(ControlFont(d.Font));
        control->setFocusPolicy(d.TabStop ? Qt::StrongFocus : Qt::NoFocus);
        if (d.TabStop) {
            if (previousTabStop) setTabOrder(previousTabStop, control);
            previousTabStop = control;
        }
    }
    UseSystemFonts();
    for (const core::ControlDescription& d : core::kControls)
        if (*d.FocusControl) Control<QLabel>(d.Name)->setBuddy(Control<QWidget>(d.FocusControl));
    for (int i = 0; i < rules::kSliderCaptionCount; ++i)
        FSliderCaptions[i] = Control<QLabel>(core::kSliderCaptions[i]);

    StatusBar1 = Control<TStatusBar>("StatusBar1");
    Memo1 = Control<QPlainTextEdit>("Memo1");
    Panel1 = Control<QWidget>("Panel1");
    EditFileName1 = Control<QLineEdit>("EditFileName1");
    Label1 = Control<QLabel>("Label1");
    ButtonBrowse = Control<QPushButton>("ButtonBrowse");
    TrackBar1 = Control<QSlider>("TrackBar1");
    Label2 = Control<QLabel>("Label2");
    Label3 = Control<QLabel>("Label3");
    Label4 = Control<QLabel>("Label4");
    Label5 = Control<QLabel>("Label5");
    Label6 = Control<QLabel>("Label6");
    Label7 = Control<QLabel>("Label7");
    Label8 = Control<QLabel>("Label8");
    File1 = MenuEntry("File1")->menu();
    Stop1 = MenuEntry("Stop1");
    Exit1 = MenuEntry("Exit1");
    Command1 = MenuEntry("Command1")->menu();
    Compress1 = MenuEntry("Compress1");
    Decompress1 = MenuEntry("Decompress1");
    Test1 = MenuEntry("Test1");
    List1 = MenuEntry("List1");
    Help1 = MenuEntry("Help1");
    Version1 = MenuEntry("Version1");
    License1 = MenuEntry("License1");
    Help2 = MenuEntry("Help2")->menu();
    About1 = MenuEntry("About1");
    EditFileName1->setFocus();

    FKelpra = std::make_unique<core::TKelpraMain>(*this, OpenUiGate());
    if (programFileName) FKelpra->ProgramFileName = std::move(programFileName);

    connect(ButtonBrowse, &QPushButton::clicked, this,
            [this] { FKelpra->HandleEvent([this] { FKelpra->ButtonBrowseClick(); }); });
    // A single-line field holds no line breaks: what it holds is what it shows.
    connect(EditFileName1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.contains('\r') && !text.contains('\n')) return;
        const int cursor = EditFileName1->cursorPosition();
        const QString single = ToQt(rules::SingleLineText(FromQt(text)));
        EditFileName1->setText(single);
        EditFileName1->setCursorPosition(std::min<int>(cursor, single.size()));
    });
    Panel1->installEventFilter(this);
    StatusBar1->installEventFilter(this);

    // Drops anywhere on the window come here; the text controls would take them as text.
    setAcceptDrops(true);
    EditFileName1->setAcceptDrops(false);
    Memo1->setAcceptDrops(false);

    layout()->setSizeConstraint(QLayout::SetNoConstraint);  // no minimum size of its own
    move(core::kForm.Left, core::kForm.Top);
    resize(core::kForm.ClientWidth, core::kForm.ClientHeight + MainMenu1->sizeHint().height());
}

QWidget* TKelpraWindow::MakeControl(const core::ControlDescription& d)
{
    QWidget* parent = *d.Parent ? Control<QWidget>(d.Parent) : this;
    const QRect bounds(d.Bounds.Left, d.Bounds.Top, d.Bounds.Width, d.Bounds.Height);
    switch (d.Kind) {
    case core::TControlKind::Panel: {
        auto* panel = new QWidget(parent);
        panel->setFixedHeight(bounds.height());  // the width follows the window's
        panel->setMinimumWidth(0);
        return panel;
    }
    case core::TControlKind::Label: {
        auto* label = new QLabel(ToQt(d.Caption), parent);
        label->move(bounds.topLeft());
        if (d.Centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->resize(label->sizeHint());  // a label is as wide as its text
        return label;
    }
    case core::TControlKind::Edit: {
        auto* edit = new QLineEdit(ToQt(d.Caption), parent);
        edit->setGeometry(bounds);
        edit->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
        return edit;
    }
    case core::TControlKind::Button: {
        auto* button = new QPushButton(ToQt(d.Caption), parent);
        button->setGeometry(bounds);
        button->setAutoDefault(false);
        return button;
    }
    case core::TControlKind::TrackBar: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setGeometry(bounds);
        slider->setRange(core::kTrackBar1.Min, core::kTrackBar1.Max);
        slider->setValue(core::kTrackBar1.Position);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        slider->setSingleStep(core::kTrackBar1.LineSize);
        slider->setPageStep(core::kTrackBar1.PageSize);
        return slider;
    }
    case core::TControlKind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setReadOnly(true);
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        memo->setTabChangesFocus(true);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setMinimumSize(0, 0);
        return memo;
    }
    case core::TControlKind::StatusBar:
        return new TStatusBar(parent, bounds.height());
    }
    return nullptr;
}

void TKelpraWindow::MakeMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QLatin1String(core::kForm.MenuBar));
    MainMenu1->setAccessibleName(ToQt(core::kForm.MenuBarAccessibleName));
    QMenu* menu = nullptr;
    for (std::size_t i = 0; i < core::kMenuCount; ++i) {
        const core::MenuDescription& d = core::kMenus[i];
        QAction* entry = nullptr;
        switch (d.Kind) {
        case core::TMenuKind::Menu:
            menu = MainMenu1->addMenu(ToQt(d.Caption));
            menu->setObjectName(QLatin1String(d.Name));
            // Items speak for themselves by their captions; a menu is named by its own.
            menu->setAccessibleName(ToQt(d.Caption).remove(QLatin1Char('&')));
            entry = menu->menuAction();
            break;
        case core::TMenuKind::Item:
            entry = menu->addAction(ToQt(d.Caption));
            connect(entry, &QAction::triggered, this,
                    [this, i] { FKelpra->HandleEvent([this, i] { core::MenuClick(*FKelpra, i); }); });
            break;
        case core::TMenuKind::Separator:
            entry = menu->addSeparator();
            break;
        }
        if (d.Kind != core::TMenuKind::Menu) entry->setObjectName(QLatin1String(d.Name));
        FMenuEntries[i] = entry;
    }
}

TKelpraWindow::~TKelpraWindow()
{
    hide();
    FKelpra->HandleEvent([this] { FKelpra->FormDestroy(); });
}

void TKelpraWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous() && !FShown) {
        FShown = true;
        FDesignSize = QSize(Bounds().width, Bounds().height);
        FKelpra->HandleEvent([this] { FKelpra->FormShow(); });
        const rules::WindowBounds loaded = Bounds();
        FLoadedBounds = QRect(loaded.left, loaded.top, loaded.width, loaded.height);
        if (windowHandle()) windowHandle()->installEventFilter(this);
    }
}

void TKelpraWindow::closeEvent(QCloseEvent* event)
{
    bool CanClose = true;
    // An error on the way keeps the window open, as a refused close does.
    if (FKelpra->HandleEvent([&] { FKelpra->FormCloseQuery(CanClose); }) && CanClose)
        event->accept();
    else
        event->ignore();
}

bool TKelpraWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The frame may become known at the window's first showing or only as the window
    // manager moves or sizes the window after it.
    if (watched == windowHandle() && (event->type() == QEvent::Expose ||
                                      event->type() == QEvent::Move ||
                                      event->type() == QEvent::Resize))
        KeepLoadedBounds();
    if (event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        if (watched == Panel1 && resize->size().width() != resize->oldSize().width())
            FKelpra->HandleEvent([this] { FKelpra->Panel1Resize(); });
        else if (watched == StatusBar1)
            FKelpra->HandleEvent([this] { FKelpra->StatusBar1Resize(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// The menu bar and the controls in the system's font take it again when it changes.
void TKelpraWindow::UseSystemFonts()
{
    MainMenu1->setFont(QApplication::font());
    for (std::size_t i = 0; i < core::kControlCount; ++i)
        if (core::kControls[i].Font == core::TFontKind::System)
            FControls[i]->setFont(ControlFont(core::TFontKind::System));
}

bool TKelpraWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ApplicationFontChange) UseSystemFonts();
    return QMainWindow::event(event);
}

void TKelpraWindow::KeepLoadedBounds()
{
    // Once mapped, a window manager's frame shows in the margins. Put the frame where the
    // settings say, and make the outer size theirs unless they left the design size.
    if (!FLoadedBounds) return;
    // Not known yet (the window manager has not framed the window): until it is, the
    // window manager may have put the bare window where the frame belongs.
    const std::optional<QMargins> stated = StatedFrameMargins(windowHandle());
    if (!stated) return;
    const QMargins frame = *stated;
    const QRect outer = *FLoadedBounds;
    FLoadedBounds.reset();
    // A loaded size smaller than the frame now known would leave no client area at all,
    // and the window would vanish: fit it again, as the system would.
    const rules::WindowBounds fitted = rules::FitWindowSize(
        {outer.x(), outer.y(), outer.width(), outer.height()},
        SizeLimitsWithFrame(frame.left() + frame.right(), frame.top() + frame.bottom()));
    QSize client = outer.size() == FDesignSize ? size()
                                               : QSize(fitted.width, fitted.height).shrunkBy(frame);
    // The window was put on the screen without its frame: with it, the same rule again.
    const QSize framed = client.grownBy(frame);
    const rules::WindowBounds placed = rules::KeepOnScreen(
        {outer.x(), outer.y(), framed.width(), framed.height()}, ScreenAreas(), TitleBarHeight());
    setGeometry(QRect(QPoint(placed.left + frame.left(), placed.top + frame.top()), client));
}

// --- TKelpraView -------------------------------------------------------------------------

// Every text comes back as bytes here (a stand-in character as its byte).
std::optional<std::string> TKelpraWindow::FileNameText() { return FromQt(EditFileName1->text()); }

void TKelpraWindow::SetFileNameText(const std::string& text) { EditFileName1->setText(ToQt(text)); }

int TKelpraWindow::TrackBarPosition() { return TrackBar1->value(); }

void TKelpraWindow::ShowMemoLines(const std::vector<std::string>& lines, std::size_t kept)
{
    // The view follows the output while it is at the end; scrolled up, it stays there.
    QScrollBar* bar = Memo1->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    if (kept > 0) {
        // Added at the end through a cursor of its own: the view stays where it is.
        QTextCursor end(Memo1->document());
        end.movePosition(QTextCursor::End);
        end.beginEditBlock();
        QString added;
        for (std::size_t i = kept; i < lines.size(); ++i) {
            added += '\n';
            AppendPaneLine(added, lines[i]);
        }
        end.insertText(added);
        end.endEditBlock();
        if (atEnd) bar->setValue(bar->maximum());
        return;
    }
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        AppendPaneLine(text, lines[i]);
    }
    Memo1->setPlainText(text);
    if (atEnd) bar->setValue(bar->maximum());
}

void TKelpraWindow::PaintStatusBar(const std::vector<core::StatusPanel>& panels)
{
    StatusBar1->SetPanels(panels);
}

void TKelpraWindow::Announce(const std::string& text) { StatusBar1->Announce(ToQt(text)); }

int TKelpraWindow::StatusBarWidth() { return StatusBar1->width(); }

void TKelpraWindow::SetCommandMenuEnabled(bool enabled) { Command1->menuAction()->setEnabled(enabled); }

void TKelpraWindow::SetStopMenuEnabled(bool enabled) { Stop1->setEnabled(enabled); }

rules::PanelLayoutInput TKelpraWindow::MeasurePanel()
{
    rules::PanelLayoutInput in;
    in.panelWidth = Panel1->width();
    in.editLeft = EditFileName1->x();
    in.buttonWidth = ButtonBrowse->width();
    for (int i = 0; i < rules::kSliderCaptionCount; ++i) in.captionWidths[i] = FSliderCaptions[i]->width();
    return in;
}

void TKelpraWindow::ApplyPanelLayout(const rules::PanelLayout& out)
{
    EditFileName1->resize(out.editWidth, EditFileName1->height());
    ButtonBrowse->move(out.buttonLeft, ButtonBrowse->y());
    TrackBar1->resize(out.trackBarWidth, TrackBar1->height());
    for (int i = 0; i < rules::kSliderCaptionCount; ++i)
        FSliderCaptions[i]->move(out.captionLefts[i], FSliderCaptions[i]->y());
}

rules::WindowBounds TKelpraWindow::Bounds()
{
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
    if (b.left != outer.x() || b.top != outer.y()) move(b.left, b.top);
    if (b.width != outer.width() || b.height != outer.height())
        resize(b.width - frameWidth, b.height - frameHeight);
}

rules::WindowSizeLimits TKelpraWindow::SizeLimits()
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return SizeLimitsWithFrame(outer.width() - inner.width(), outer.height() - inner.height());
}

rules::WindowSizeLimits TKelpraWindow::SizeLimitsWithFrame(int frameWidth, int frameHeight)
{
    // The least a window is shown at: a small client area below the menu bar. Under a
    // window manager a client area of a pixel or two is not always mapped.
    rules::WindowSizeLimits limits;
    limits.minWidth = frameWidth + 16;
    limits.minHeight = frameHeight + MainMenu1->sizeHint().height() + 16;
    // The most: the largest screen's available area plus the frame.
    int maxWidth = 0, maxHeight = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        maxWidth = std::max(maxWidth, screen->availableGeometry().width());
        maxHeight = std::max(maxHeight, screen->availableGeometry().height());
    }
    limits.maxWidth = maxWidth > 0 ? maxWidth + frameWidth : std::numeric_limits<int>::max();
    limits.maxHeight = maxHeight > 0 ? maxHeight + frameHeight : std::numeric_limits<int>::max();
    // What shows the window's use: the panel with its controls apart, a line of the pane
    // (its font's line, its frame and margins) and the status bar, with the frame and menu.
    const int paneLine = Memo1->fontMetrics().lineSpacing() + 2 * Memo1->frameWidth() +
                         2 * static_cast<int>(Memo1->document()->documentMargin());
    limits.usableWidth = frameWidth + rules::LeastPanelWidth(MeasurePanel());
    limits.usableHeight = frameHeight + MainMenu1->sizeHint().height() + Panel1->height() + paneLine +
                          StatusBar1->sizeHint().height();
    return limits;
}

bool TKelpraWindow::PositionKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::vector<rules::WindowBounds> TKelpraWindow::ScreenAreas()
{
    std::vector<rules::WindowBounds> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return areas;
}

int TKelpraWindow::TitleBarHeight()
{
    // The window manager's, once it has framed the window; before, the style's guess.
    const int frame = windowHandle() ? windowHandle()->frameMargins().top() : 0;
    return frame > 0 ? frame : style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

void TKelpraWindow::AlertSound() { DesktopHooks.AlertSound(); }

void TKelpraWindow::ShowMessageBox(const std::string& text, const std::string& caption, bool error)
{
    DesktopHooks.ShowMessageBox(isVisible() ? this : nullptr, ToQt(text), ToQt(caption), error);
}

core::OpenDialogResult TKelpraWindow::ExecuteOpenDialog(const core::OpenDialogSetup& setup,
                                                         std::vector<std::string>& files)
{
    return DesktopHooks.OpenFiles(this, setup, files);
}

bool TKelpraWindow::ShiftHeld() { return DesktopHooks.ShiftHeld(); }

void TKelpraWindow::Close() { close(); }

// --- drops -------------------------------------------------------------------------------

void TKelpraWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TKelpraWindow::dropEvent(QDropEvent* event)
{
    std::vector<std::string> items;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) items.push_back(LocalFileFromQt(url));
    FKelpra->HandleEvent([&] { FKelpra->WMDropFiles(items); });
    event->acceptProposedAction();
}
