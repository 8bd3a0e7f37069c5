#include "qt/kelpra_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/ui_gate.h"
#include "qt/text.h"
#include "rules/field_text.h"

namespace {

QFont PixelFont(QStringList families)
{
    // The first face this system has, alone: a face named after it would be looked up and
    // loaded for nothing, since those named here draw the same characters. Faces missing
    // in front are left out for the same reason: for each, Qt would ask fontconfig for its
    // substitutes, script by script. With none of them here, the whole list, for the
    // system's substitute.
    const auto present = std::find_if(families.cbegin(), families.cend(), QFontDatabase::hasFamily);
    if (present != families.cend()) families = QStringList{*present};
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(core::kForm.FontPixels);
    font.setWeight(QFont::Normal);
    return font;
}

// The faces of the description first, then those that draw Japanese here. A control in
// the system's font has none of its own, so that it follows the system's when it changes.
std::optional<QFont> ControlFont(core::FontKind kind)
{
    switch (kind) {
    case core::FontKind::Window:
        return PixelFont({ToQt(core::kForm.Font), "IPAPGothic", "IPAGothic"});
    case core::FontKind::Fixed:
        return PixelFont({ToQt(core::kForm.FixedFont), "IPAGothic"});
    case core::FontKind::System:
        break;
    }
    return std::nullopt;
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
    SetUpForm();
    MakeMenus();
    MakeControls();
    NameControls();
    FKelpra = std::make_unique<core::TKelpraMain>(*this, OpenUiGate());
    if (programFileName) FKelpra->ProgramFileName = std::move(programFileName);
    ForwardEvents();
    TakeDrops();
    PlaceAtDesignSize();
}

void TKelpraWindow::SetUpForm()
{
    setObjectName(QLatin1String(core::kForm.Name));
    setWindowTitle(ToQt(core::kForm.Caption));
    setBackgroundRole(QPalette::Button);
}

void TKelpraWindow::MakeControls()
{
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);
    QWidget* previousTabStop = nullptr;
    for (std::size_t i = 0; i < core::kControlCount; ++i) {
        const core::ControlDescription& d = core::kControls[i];
        QWidget* control = FControls[i] = MakeControl(d);
        // Set before the panel's children are made, so that they are laid out once, in it.
        const core::FontKind given =
            *d.Parent ? core::kControls[core::ControlIndex(d.Parent)].Font : core::FontKind::System;
        if (d.Font != given)
            if (const std::optional<QFont> font = ControlFont(d.Font)) control->setFont(*font);
        if (!*d.Parent) {
            // The client area is a column: the panel on top, the pane taking what the
            // panel and the status bar leave.
            control->setParent(client);
            column->addWidget(control, d.Kind == core::ControlKind::Memo ? 1 : 0);
        }
        control->setObjectName(QLatin1String(d.Name));
        if (*d.AccessibleName) control->setAccessibleName(ToQt(d.AccessibleName));
        control->setFocusPolicy(d.TabStop ? Qt::StrongFocus : Qt::NoFocus);
        if (d.TabStop) {
            if (previousTabStop) setTabOrder(previousTabStop, control);
            previousTabStop = control;
        }
    }
    for (const core::ControlDescription& d : core::kControls)
        if (*d.FocusControl) Control<QLabel>(d.Name)->setBuddy(Control<QWidget>(d.FocusControl));
    for (int i = 0; i < rules::kSliderCaptionCount; ++i)
        FSliderCaptions[i] = Control<QLabel>(core::kSliderCaptions[i]);
}

void TKelpraWindow::NameControls()
{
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
}

void TKelpraWindow::ForwardEvents()
{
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
}

void TKelpraWindow::TakeDrops()
{
    // Drops anywhere on the window come here; the text controls would take them as text.
    setAcceptDrops(true);
    EditFileName1->setAcceptDrops(false);
    Memo1->setAcceptDrops(false);
}

void TKelpraWindow::PlaceAtDesignSize()
{
    layout()->setSizeConstraint(QLayout::SetNoConstraint);  // no minimum size of its own
    move(core::kForm.Left, core::kForm.Top);
    resize(core::kForm.ClientWidth, core::kForm.ClientHeight + MainMenu1->sizeHint().height());
}

QWidget* TKelpraWindow::MakeControl(const core::ControlDescription& d)
{
    QWidget* parent = *d.Parent ? Control<QWidget>(d.Parent) : this;
    const QRect bounds(d.Bounds.Left, d.Bounds.Top, d.Bounds.Width, d.Bounds.Height);
    switch (d.Kind) {
    case core::ControlKind::Panel: {
        auto* panel = new QWidget(parent);
        panel->setFixedHeight(bounds.height());  // the width follows the window's
        panel->setMinimumWidth(0);
        return panel;
    }
    case core::ControlKind::Label: {
        auto* label = new QLabel(ToQt(d.Caption), parent);
        label->move(bounds.topLeft());
        if (d.Centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->resize(label->sizeHint());  // a label is as wide as its text
        return label;
    }
    case core::ControlKind::Edit: {
        auto* edit = new QLineEdit(ToQt(d.Caption), parent);
        edit->setGeometry(bounds);
        edit->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
        return edit;
    }
    case core::ControlKind::Button: {
        auto* button = new QPushButton(ToQt(d.Caption), parent);
        button->setGeometry(bounds);
        button->setAutoDefault(false);
        return button;
    }
    case core::ControlKind::TrackBar: {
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
    case core::ControlKind::Memo: {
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
    case core::ControlKind::StatusBar:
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
        case core::MenuKind::Menu:
            menu = MainMenu1->addMenu(ToQt(d.Caption));
            menu->setObjectName(QLatin1String(d.Name));
            // Items speak for themselves by their captions; a menu is named by its own.
            menu->setAccessibleName(ToQt(d.Caption).remove(QLatin1Char('&')));
            entry = menu->menuAction();
            break;
        case core::MenuKind::Item:
            entry = menu->addAction(ToQt(d.Caption));
            connect(entry, &QAction::triggered, this,
                    [this, i] { FKelpra->HandleEvent([this, i] { core::MenuClick(*FKelpra, i); }); });
            break;
        case core::MenuKind::Separator:
            entry = menu->addSeparator();
            break;
        }
        if (d.Kind != core::MenuKind::Menu) entry->setObjectName(QLatin1String(d.Name));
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

// --- TKelpraView -------------------------------------------------------------------------

// Every text comes back as bytes here (a stand-in character as its byte).
std::optional<std::string> TKelpraWindow::FileNameText() { return FromQt(EditFileName1->text()); }

void TKelpraWindow::SetFileNameText(const std::string& text) { EditFileName1->setText(ToQt(text)); }

int TKelpraWindow::TrackBarPosition() { return TrackBar1->value(); }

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

void TKelpraWindow::AlertSound() { desktopHooks.alertSound(); }

void TKelpraWindow::ShowMessageBox(const std::string& text, const std::string& caption, bool error)
{
    desktopHooks.showMessageBox(isVisible() ? this : nullptr, ToQt(text), ToQt(caption), error);
}

core::OpenDialogResult TKelpraWindow::ExecuteOpenDialog(const core::OpenDialogSetup& setup,
                                                         std::vector<std::string>& files)
{
    return desktopHooks.openFiles(this, setup, files);
}

bool TKelpraWindow::ShiftHeld() { return desktopHooks.shiftHeld(); }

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
