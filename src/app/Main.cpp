/*
 * A main window for a packer that runs in a worker thread. The constructor builds the menus, a top
 * panel (file-name edit, browse button, level slider), a read-only output pane and a two-panel
 * status bar. A menu command composes a command line from the edit, the slider and the program
 * folder, and starts at most one TUPXThread at a time. When that thread terminates, its whole
 * output is added to the pane with a single redraw. Platform calls go through the function objects
 * in KelpraHooks, and the window bounds plus the EditFileNameAdd flag are loaded on the first show
 * and saved on destruction or on a close with Shift held.
 */
#include "app/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSizeGrip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>
#include <limits>
#include <unistd.h>

#include "app/UPXThrd.h"
#include "platform/ini_file.h"
#include "platform/program_path.h"
#include "platform/ui_thread.h"
#include "rules/command.h"
#include "rules/file_names.h"
#include "rules/file_path.h"
#include "rules/layout.h"
#include "rules/output_lines.h"
#include "rules/settings_path.h"

// Set by the constructor and cleared by the destructor only while it still points at that window.
TKelpraMain* KelpraMain = nullptr;
// Its default members are the function objects built by the TKelpraHooks constructor below, and
// every platform call in this code goes through them.
TKelpraHooks KelpraHooks;

namespace {

// Texts cross into the toolkit here and only here: bytes in the locale's encoding inside,
// QString in the widgets.
QString Q(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// Group that holds all five settings keys read in LoadSettings and written in SaveSettings.
const char kSection[] = "Main";
// Shown in status panel 0 when ComposeCommand refuses the input; no run starts.
const char kAskFileName[] = "ファイル名を指定してください。";
const char kAboutText[] = "Kelpra Version 1.1 (C) 2026 Kelpra developers";

// Pixel size rather than point size keeps text within the fixed pixel geometry used below,
// whatever the screen resolution. The families are tried in the order given.
QFont PixelFont(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

// Positions are fixed pixels inside Panel1. Panel1Resize later moves the centred labels and uses
// their widths, which is why the width comes from the text.
QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top, bool centred)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->move(left, top);
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->resize(label->sizeHint());  // a label is as wide as its text
    return label;
}

}  // namespace

// --- the platform as the program meets it ---------------------------------------------

TKelpraHooks::TKelpraHooks()
    : ProgramFileName(platform::ProgramFileName),
      MessageBeep([] { QApplication::beep(); }),
      MessageBox([](QWidget* owner, const QString& text, const QString& caption, bool error) {
          // Modal. The error flag picks the critical icon, and the owner may be null when
          // ShowException is called on a hidden window.
          QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                          QMessageBox::Ok, owner);
          box.exec();
      }),
      OpenFiles([](QWidget* owner, const TOpenDialog& dialog, std::vector<std::string>& files) {
          // Returns false on cancel and leaves `files` untouched; on accept it appends every
          // selected path, converted to local bytes.
          QFileDialog box(owner);
          box.setFileMode(QFileDialog::ExistingFiles);
          box.setAcceptMode(QFileDialog::AcceptOpen);
          QStringList filters;
          for (const auto& entry : dialog.Filter) {
              QStringList patterns;
              for (const auto& p : entry.patterns) patterns << Q(p);
              // Each filter reads as "name (pattern pattern)", which is the form QFileDialog
              // parses.
              filters << Q(entry.name) + " (" + patterns.join(' ') + ")";
          }
          box.setNameFilters(filters);
          // Qt's own dialog everywhere: name filters match without regard to case.
          box.setOption(QFileDialog::DontUseNativeDialog);
          if (!dialog.FileName.empty()) box.selectFile(Q(dialog.FileName));
          if (box.exec() != QDialog::Accepted) return false;
          for (const auto& f : box.selectedFiles()) files.push_back(Bytes(f));
          return true;
      }),
      ShiftHeld([] { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); })
{
}

// Fails, as a cancel, when nothing is chosen or the names are too long. In that case Files and
// FileName keep their old values.
bool TOpenDialog::Execute(QWidget* owner)
{
    std::vector<std::string> chosen;
    if (!KelpraHooks.OpenFiles(owner, *this, chosen) || chosen.empty()) return false;
    // Each name counts with one terminator, plus one more for the whole list; for the names "a"
    // and "bc" that is 1 + 2 + 3 = 6.
    std::size_t needed = 1;
    for (const auto& name : chosen) needed += name.size() + 1;
    if (needed > NamesLimit) return false;  // the names do not fit: as a cancel
    Files = std::move(chosen);
    // FileName becomes the first chosen name, while Files keeps them all in the dialog's order.
    FileName = Files.front();
    // The packer inherits this folder: relative names and "*.*" resolve there.
    std::string folder = rules::ExtractFilePath(FileName);
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // The folder went away meanwhile: keep the current directory.
    }
    return true;
}

// --- output pane -------------------------------------------------------------------------

void TMemoLines::Clear()
{
    lines_.clear();
    Changed();
}

void TMemoLines::Add(const std::string& line)
{
    lines_.push_back(line);
    Changed();
}

void TMemoLines::EndUpdate()
{
    // BeginUpdate calls nest: only the outermost EndUpdate redraws, and only if a change arrived
    // meanwhile. A surplus EndUpdate at count zero does nothing.
    if (updates_ > 0 && --updates_ == 0 && dirty_) Changed();
}

// Rebuilds the whole view from every line on each call, joined by LF with none after the last.
// While updates are pending it only marks the pane dirty; redraws_ counts the real redraws.
void TMemoLines::Changed()
{
    if (updates_ > 0) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    ++redraws_;
    QString text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) text += '\n';
        text += Q(lines_[i]);
    }
    view_->setPlainText(text);
}

// --- status bar --------------------------------------------------------------------------

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent), Panels(2), grip_(new QSizeGrip(this))
{
    setFocusPolicy(Qt::NoFocus);
    grip_->resize(grip_->sizeHint());
}

// Every panel but the last gets its own Width, and the last fills the rest. With a width of 300
// and panel 0 at 200, panel 1 is drawn from 200 and is 100 wide.
void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    for (size_t i = 0; i < Panels.size(); ++i) {
        const bool last = i + 1 == Panels.size();
        const int w = last ? width() - x : Panels[i].Width;
        if (w > 0) {
            // The rect leaves 2 pixels free above and to the right of each panel, and the text is
            // elided to fit inside it.
            QRect r(x, 2, w - 2, height() - 2);
            qDrawShadePanel(&painter, r, palette(), true, 1);
            QString text = fontMetrics().elidedText(Q(Panels[i].Text), Qt::ElideRight, r.width() - 4);
            painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        // A negative width neither draws nor moves later panels to the left.
        x += std::max(0, w);
    }
}

void TStatusBar::resizeEvent(QResizeEvent*)
{
    // Keeps the size grip in the bottom-right corner after every resize.
    grip_->move(width() - grip_->width(), height() - grip_->height());
}

// --- the window --------------------------------------------------------------------------

TKelpraMain::TKelpraMain(QWidget* parent) : QMainWindow(parent)
{
    KelpraMain = this;
    // The gate is opened before any worker can exist; each worker receives it in RunPacker.
    FGate = platform::UiGate::Open();

    setWindowTitle(QStringLiteral("Kelpra"));
    setFont(PixelFont({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"}));
    setBackgroundRole(QPalette::Button);

    MainMenu1 = menuBar();
    MainMenu1->setFont(QApplication::font());
    File1 = MainMenu1->addMenu(QString::fromUtf8("ファイル(&F)"));
    Exit1 = File1->addAction(QString::fromUtf8("終了(&X)"));
    Command1 = MainMenu1->addMenu(QString::fromUtf8("コマンド(&C)"));
    Compress1 = Command1->addAction(QString::fromUtf8("圧縮(&C)"));
    Decompress1 = Command1->addAction(QString::fromUtf8("復元(&D)"));
    Test1 = Command1->addAction(QString::fromUtf8("検査(&T)"));
    List1 = Command1->addAction(QString::fromUtf8("一覧(&L)"));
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
    // Height is fixed and width is free, so Panel1Resize only ever lays out horizontally.
    Panel1->setFixedHeight(105);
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
    EditFileName1->setGeometry(96, 8, 345, 20);
    EditFileName1->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
    ButtonBrowse = new QPushButton(QStringLiteral("..."), Panel1);
    ButtonBrowse->setGeometry(448, 8, 20, 20);
    ButtonBrowse->setAutoDefault(false);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setGeometry(90, 56, 356, 25);
    // The slider's value is passed unchanged to ComposeCommand as the level; it starts at 7.
    TrackBar1->setRange(1, 10);
    TrackBar1->setValue(7);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    TrackBar1->setFocusPolicy(Qt::StrongFocus);
    Label1->setBuddy(EditFileName1);
    Label2->setBuddy(TrackBar1);
    column->addWidget(Panel1);

    Memo1 = new TMemo(client);
    Memo1->setFont(PixelFont({QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic"}));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setMinimumSize(0, 0);
    column->addWidget(Memo1, 1);

    StatusBar1 = new TStatusBar(client);
    StatusBar1->setFont(QApplication::font());
    StatusBar1->setFixedHeight(19);
    column->addWidget(StatusBar1);

    setTabOrder(EditFileName1, ButtonBrowse);
    setTabOrder(ButtonBrowse, TrackBar1);
    setTabOrder(TrackBar1, Memo1);
    EditFileName1->setFocus();

    OpenDialog1.Filter = {{"実行可能ファイル", {"*.EXE", "*.DLL"}},
                          // Executables here carry no extension.
                          {"すべてのファイル", {"*"}}};

    connect(Exit1, &QAction::triggered, this, &TKelpraMain::Exit1Click);
    connect(Compress1, &QAction::triggered, this, &TKelpraMain::Compress1Click);
    connect(Decompress1, &QAction::triggered, this, &TKelpraMain::Decompress1Click);
    connect(Test1, &QAction::triggered, this, &TKelpraMain::Test1Click);
    connect(List1, &QAction::triggered, this, &TKelpraMain::List1Click);
    connect(License1, &QAction::triggered, this, &TKelpraMain::License1Click);
    connect(Help1, &QAction::triggered, this, &TKelpraMain::Help1Click);
    connect(Version1, &QAction::triggered, this, &TKelpraMain::Version1Click);
    connect(About1, &QAction::triggered, this, &TKelpraMain::About1Click);
    connect(ButtonBrowse, &QPushButton::clicked, this, &TKelpraMain::ButtonBrowseClick);
    // Resizes of these two widgets reach eventFilter, which routes them to Panel1Resize and
    // StatusBar1Resize.
    Panel1->installEventFilter(this);
    StatusBar1->installEventFilter(this);

    // Lets the window shrink below the layout's minimum; the panel and pane set minimum widths of
    // 0 for the same reason.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);  // no minimum size of its own
    move(245, 131);
    // These design bounds become FDesignSize in FormShow, and LoadSettings uses them as its
    // defaults.
    resize(536, 346 + MainMenu1->sizeHint().height());

    // Runs last, once every widget it touches exists.
    FormCreate();
}

TKelpraMain::~TKelpraMain()
{
    // From here on no worker reaches the window; a run still going is left to itself.
    FGate->Close();
    hide();
    FormDestroy();
    // A second window may have replaced the pointer, which is why it is cleared only when it is
    // still this window.
    if (KelpraMain == this) KelpraMain = nullptr;
}

void TKelpraMain::FormCreate()
{
    FRunCount = 0;
    // Drops anywhere on the window come here; the text controls would take them as text.
    setAcceptDrops(true);
    // Without this, the edit and the pane would take a dropped file as text instead of passing it
    // to dropEvent.
    EditFileName1->setAcceptDrops(false);
    Memo1->setAcceptDrops(false);
}

void TKelpraMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show that the program requests runs FormShow, so settings load once and
    // against real frame geometry.
    if (!event->spontaneous() && !FShown) {
        FShown = true;
        FormShow();
    }
}

void TKelpraMain::closeEvent(QCloseEvent* event)
{
    // An exception from FormCloseQuery is shown and keeps the window open.
    bool CanClose = true;
    try {
        FormCloseQuery(CanClose);
    } catch (const std::exception& error) {
        ShowException(error);
        CanClose = false;
    }
    if (CanClose)
        event->accept();
    else
        event->ignore();
}

bool TKelpraMain::eventFilter(QObject* watched, QEvent* event)
{
    // The filter on the native window is installed only in FormShow, so this runs only after
    // settings have loaded.
    if (watched == windowHandle() && event->type() == QEvent::Expose) KeepLoadedBounds();
    if (event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        // Panel1 has a fixed height, so only a change of width needs a new layout.
        if (watched == Panel1 && resize->size().width() != resize->oldSize().width())
            Panel1Resize();
        else if (watched == StatusBar1)
            StatusBar1Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TKelpraMain::ShowException(const std::exception& error)
{
    // A period is appended to the message, and the caption comes from the program file name. There
    // is no owner while the window is hidden, for example during destruction.
    KelpraHooks.MessageBox(isVisible() ? this : nullptr, Q(std::string(error.what()) + "."),
                           Q(rules::ApplicationTitle(KelpraHooks.ProgramFileName())), true);
}

void TKelpraMain::ShowStatus(int Index, const std::string& Text)
{
    // at() throws std::out_of_range for an index outside the panels; the constructor makes two.
    // Text is stored with a leading space and reassigned only when it differs.
    auto& panel = StatusBar1->Panels.at(static_cast<size_t>(Index));
    std::string text = " " + Text;
    if (panel.Text != text) panel.Text = std::move(text);
    StatusBar1->Update();
}

void TKelpraMain::Exit1Click() { close(); }

void TKelpraMain::About1Click()
{
    KelpraHooks.MessageBox(this, QString::fromUtf8(kAboutText), QStringLiteral("Kelpra"), false);
}

// --- commands ----------------------------------------------------------------------------

void TKelpraMain::Compress1Click() { DoCommand(""); }
// Each command passes one option to the packer; compress passes none.
void TKelpraMain::Decompress1Click() { DoCommand("-d"); }
void TKelpraMain::Test1Click() { DoCommand("-t"); }
void TKelpraMain::List1Click() { DoCommand("-l"); }
void TKelpraMain::License1Click() { DoCommand("-L"); }
void TKelpraMain::Help1Click() { DoCommand("-h"); }
void TKelpraMain::Version1Click() { DoCommand("-V"); }

std::string TKelpraMain::ProgramDirectory() const
{
    return rules::ExtractFilePath(KelpraHooks.ProgramFileName());
}

// Clears panel 0 first, so a stale prompt from an earlier refusal goes away once a command is
// accepted.
void TKelpraMain::DoCommand(const std::string& Option)
{
    ShowStatus(0, "");
    auto command = rules::ComposeCommand(Option, Bytes(EditFileName1->text()),
                                         TrackBar1->value(), ProgramDirectory());
    if (command.refused) {
        ShowStatus(0, kAskFileName);
        KelpraHooks.MessageBeep();
        return;
    }
    RunPacker(command.commandLine, command.echoLine);
}

void TKelpraMain::RunPacker(const std::string& CommandLine, const std::string& EchoLine)
{
    // A command arriving while a run is going is dropped, and the Command menu is disabled for the
    // same span. The pane then starts afresh with the echoed command and an empty line.
    if (FRunCount >= 1) return;
    Memo1->Lines.Clear();
    Memo1->Lines.Add(">" + EchoLine);
    Memo1->Lines.Add("");
    Command1->menuAction()->setEnabled(false);
    ++FRunCount;
    try {
        auto* worker = new TUPXThread(CommandLine, FGate);
        // The completion callback is the only place the count goes down and the menu comes back
        // once a thread exists.
        worker->OnTerminate = [this](TUPXThread* Sender) { PackerTerminated(Sender); };
    } catch (const std::exception&) {
        // No thread could be made: no completion will follow, so undo the start here.
        --FRunCount;
        Command1->menuAction()->setEnabled(true);
        ShowStatus(0, kStatusStartFailed);
    }
}

void TKelpraMain::PackerTerminated(TUPXThread* Sender)
{
    --FRunCount;
    // Output arrives in one piece when the run ends, not while it runs.
    std::string output = Sender->GetOutput();
    AddOutputLines(output);
    Command1->menuAction()->setEnabled(true);
}

void TKelpraMain::AddOutputLines(const std::string& Text)
{
    // The guard runs EndUpdate even if SplitLines or Add throws, so the pane is not left frozen;
    // all added lines then cost one redraw.
    struct BulkUpdate {
        TMemoLines& lines;
        explicit BulkUpdate(TMemoLines& l) : lines(l) { lines.BeginUpdate(); }
        ~BulkUpdate() { lines.EndUpdate(); }
    } update(Memo1->Lines);
    for (const auto& line : rules::SplitLines(Text)) Memo1->Lines.Add(line);
}

// --- layout ------------------------------------------------------------------------------

void TKelpraMain::Panel1Resize()
{
    // Current widths go in, and only x positions and widths come back; every y and height stays as
    // built.
    rules::PanelLayoutInput in;
    in.panelWidth = Panel1->width();
    in.editLeft = EditFileName1->x();
    in.buttonWidth = ButtonBrowse->width();
    in.label3Width = Label3->width();
    in.label4Width = Label4->width();
    in.label5Width = Label5->width();
    in.label6Width = Label6->width();
    in.label7Width = Label7->width();
    in.label8Width = Label8->width();
    auto out = rules::ComputePanelLayout(in);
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

void TKelpraMain::StatusBar1Resize()
{
    std::vector<int> others;
    for (size_t i = 1; i < StatusBar1->Panels.size(); ++i) others.push_back(StatusBar1->Panels[i].Width);
    // Panel 0 gets what ComputeLayout leaves after the other panels, and paintEvent then gives the
    // last panel the remainder.
    StatusBar1->Panels[0].Width = rules::StatusLineWidth(StatusBar1->width(), others);
    StatusBar1->update();
}

// --- file names --------------------------------------------------------------------------

void TKelpraMain::ButtonBrowseClick()
{
    if (!OpenDialog1.Execute(this)) return;
    if (OpenDialog1.Files.empty()) return;
    // The chosen names are combined with the edit's current text, and FEditFileNameAdd decides how
    // JoinFileNames treats that text.
    EditFileName1->setText(Q(rules::JoinFileNames(Bytes(EditFileName1->text()), FEditFileNameAdd,
                                                  OpenDialog1.Files)));
}

void TKelpraMain::WMDropFiles(const std::vector<std::string>& Items)
{
    if (Items.empty()) return;
    EditFileName1->setText(
        Q(rules::JoinFileNames(Bytes(EditFileName1->text()), FEditFileNameAdd, Items)));
}

void TKelpraMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; others never reach dropEvent.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TKelpraMain::dropEvent(QDropEvent* event)
{
    std::vector<std::string> items;
    // Non-local URLs are skipped; if none remain, WMDropFiles leaves the edit as it was, though
    // the drop is still accepted.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) items.push_back(Bytes(url.toLocalFile()));
    WMDropFiles(items);
    event->acceptProposedAction();
}

// --- settings ----------------------------------------------------------------------------

int TKelpraMain::Left() const { return frameGeometry().x(); }
int TKelpraMain::Top() const { return frameGeometry().y(); }
int TKelpraMain::Height() const { return frameGeometry().height(); }
int TKelpraMain::Width() const { return frameGeometry().width(); }
void TKelpraMain::SetLeft(int Value) { move(Value, Top()); }
void TKelpraMain::SetTop(int Value) { move(Left(), Value); }
// With a frame height of 330 around a client height of 300, SetHeight(400) resizes the client to
// 370.
void TKelpraMain::SetHeight(int Value) { resize(width(), Value - (Height() - height())); }
void TKelpraMain::SetWidth(int Value) { resize(Value - (Width() - width()), height()); }

void TKelpraMain::FormShow()
{
    // Taken before loading, so KeepLoadedBounds can tell whether the settings kept the design
    // size.
    FDesignSize = QSize(Width(), Height());
    LoadSettings();
    // Taken right after loading, before a window manager frame may exist, and applied again on the
    // first expose.
    FLoadedBounds = QRect(Left(), Top(), Width(), Height());
    if (windowHandle()) windowHandle()->installEventFilter(this);
}

void TKelpraMain::KeepLoadedBounds()
{
    // Once mapped, a window manager's frame shows in the margins. Put the frame where the
    // settings say, and make the outer size theirs unless they left the design size.
    if (!FLoadedBounds) return;
    QRect outer = *FLoadedBounds;
    // Applied at most once; later exposes find nothing to do.
    FLoadedBounds.reset();
    QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    // For outer bounds of 600 by 400 at (100,50) and margins of 4, 24, 4, 4, the client becomes
    // 592 by 372 at (104,74). At the design size the current client size is kept.
    QSize client = outer.size() == FDesignSize
                       ? size()
                       : outer.size().shrunkBy(frame);
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), client));
}

void TKelpraMain::FormDestroy()
{
    try {
        // A failed save is reported rather than let out of the destructor.
        SaveSettings();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TKelpraMain::FormCloseQuery(bool& CanClose)
{
    // A close with Shift held only saves the settings and keeps the window open.
    if (KelpraHooks.ShiftHeld()) {
        SaveSettings();
        CanClose = false;
    }
}

void TKelpraMain::LoadSettings()
{
    // The settings path follows from the program file name. Each read defaults to the current
    // value, so a missing or unreadable key leaves that bound unchanged.
    platform::TIniFile ini(rules::SettingsPathFor(KelpraHooks.ProgramFileName()));
    SetLeft(ini.ReadInteger(kSection, "Left", Left()));
    SetTop(ini.ReadInteger(kSection, "Top", Top()));
    SetHeight(ini.ReadInteger(kSection, "Height", Height()));
    SetWidth(ini.ReadInteger(kSection, "Width", Width()));
    FEditFileNameAdd = ini.ReadBool(kSection, "EditFileNameAdd", false);
}

void TKelpraMain::SaveSettings()
{
    platform::TIniFile ini(rules::SettingsPathFor(KelpraHooks.ProgramFileName()));
    // Frame geometry is written here in the same form LoadSettings reads back through the setters.
    ini.WriteInteger(kSection, "Left", Left());
    ini.WriteInteger(kSection, "Top", Top());
    ini.WriteInteger(kSection, "Height", Height());
    ini.WriteInteger(kSection, "Width", Width());
    ini.WriteBool(kSection, "EditFileNameAdd", FEditFileNameAdd);
}
