#include "qt/status_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>
#include <QSizeGrip>
#include <qdrawutil.h>

#include "qt/text.h"

namespace {

// The status line is painted, not held by a child label. Assistive technology reads it
// as the bar's text and value, and as the text of one child of the bar: Orca reads a
// status bar by its children. What is to be heard goes as announcements: Orca speaks a
// notification as it shows, reading its text about half a second later, so each
// announcement is a notification of its own whose text never changes, where the line's
// may have changed by then. Qt 6.4 has no live region to offer instead.

bool Blank(const QString& line) { return line.trimmed().isEmpty(); }

// The status line as read-only text, for the bar and its child alike.
class StatusLineText : public QAccessibleTextInterface {
public:
    explicit StatusLineText(TStatusBar* bar) : bar_(bar) {}

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Line().mid(start, end - start); }
    int characterCount() const override { return Line().size(); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // In screen coordinates, as drawn (left-aligned, centred vertically).
    QRect characterRect(int offset) const override
    {
        const QString line = Line();
        if (!bar_ || offset < 0 || offset >= line.size()) return {};
        const QRect area = bar_->TextRect(0);
        const QFontMetrics metrics = bar_->fontMetrics();
        const QRect r(area.left() + metrics.horizontalAdvance(line.left(offset)),
                      area.top() + (area.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(line.mid(offset, 1)), metrics.height());
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point)) return i;
        return -1;
    }

protected:
    QString Line() const { return bar_ ? bar_->StatusLine() : QString(); }
    QPointer<TStatusBar> bar_;
};

// A notification child of the bar, placed where the status line is drawn.
class BarNotification : public QAccessibleInterface {
public:
    explicit BarNotification(TStatusBar* bar) : owner_(bar) {}

    bool isValid() const override { return owner_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Said() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!owner_) return {};
        const QRect r = owner_->TextRect(0);
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // Shown while it says something.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !owner_ || !owner_->isVisible() || Blank(Said());
        return s;
    }

protected:
    virtual QString Said() const = 0;

private:
    QPointer<TStatusBar> owner_;
};

// The child that holds the status line as it is now.
class StatusLineAccessible : public BarNotification, public StatusLineText {
public:
    explicit StatusLineAccessible(TStatusBar* bar) : BarNotification(bar), StatusLineText(bar) {}
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

protected:
    QString Said() const override { return Line(); }
};

// One announcement: a child holding its own text for good.
class AnnouncementAccessible : public BarNotification {
public:
    AnnouncementAccessible(TStatusBar* bar, const QString& text) : BarNotification(bar), text_(text) {}

protected:
    QString Said() const override { return text_; }

private:
    const QString text_;
};

class StatusBarAccessible : public QAccessibleWidget, public StatusLineText {
public:
    explicit StatusBarAccessible(TStatusBar* bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar),
          StatusLineText(bar),
          lineId_(QAccessible::registerAccessibleInterface(new StatusLineAccessible(bar)))
    {
    }
    ~StatusBarAccessible() override
    {
        QAccessible::deleteAccessibleInterface(lineId_);
        for (QAccessible::Id id : announcements_) QAccessible::deleteAccessibleInterface(id);
    }

    QAccessibleInterface* Line() const { return QAccessible::accessibleInterface(lineId_); }

    // A new notification child with this text, shown. The last few are kept, so that one
    // is still there when read late; the oldest goes.
    void Announce(TStatusBar* bar, const QString& text)
    {
        constexpr std::size_t kKept = 4;
        if (announcements_.size() == kKept) {
            QAccessibleInterface* oldest = QAccessible::accessibleInterface(announcements_.front());
            QAccessibleEvent removed(oldest, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&removed);
            QAccessible::deleteAccessibleInterface(announcements_.front());
            announcements_.erase(announcements_.begin());
        }
        announcements_.push_back(QAccessible::registerAccessibleInterface(new AnnouncementAccessible(bar, text)));
        QAccessibleEvent shown(QAccessible::accessibleInterface(announcements_.back()), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return StatusLineText::Line();
        return QAccessibleWidget::text(t);
    }
    // The line comes after the bar's widgets (the size grip), then the announcements, the
    // latest last.
    int childCount() const override
    {
        return QAccessibleWidget::childCount() + 1 + static_cast<int>(announcements_.size());
    }
    QAccessibleInterface* child(int index) const override
    {
        const int line = QAccessibleWidget::childCount();
        if (index < line) return QAccessibleWidget::child(index);
        if (index == line) return Line();
        const auto announcement = static_cast<std::size_t>(index - line - 1);
        return announcement < announcements_.size() ? QAccessible::accessibleInterface(announcements_[announcement])
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int line = QAccessibleWidget::childCount();
        if (child == Line()) return line;
        for (std::size_t i = 0; i < announcements_.size(); ++i)
            if (child == QAccessible::accessibleInterface(announcements_[i])) return line + 1 + static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

private:
    QAccessible::Id lineId_;
    std::vector<QAccessible::Id> announcements_;
};

QAccessibleInterface* MakeStatusBarAccessible(const QString&, QObject* object)
{
    auto* bar = dynamic_cast<TStatusBar*>(object);
    return bar ? new StatusBarAccessible(bar) : nullptr;
}

// Tells assistive technology that the line changed: the bar's text is replaced and its
// child renamed. What is to be heard of it comes as an announcement of its own.
void StatusLineChanged(TStatusBar* bar, const QString& before, const QString& after)
{
    QAccessibleTextUpdateEvent replaced(bar, 0, before, after);
    QAccessible::updateAccessibility(&replaced);
    auto* accessible = dynamic_cast<StatusBarAccessible*>(QAccessible::queryAccessibleInterface(bar));
    QAccessibleInterface* line = accessible ? accessible->Line() : nullptr;
    if (!line) return;
    QAccessibleEvent renamed(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent, int designHeight)
    : QWidget(parent), Panels(2), FDesignHeight(designHeight), FGrip(new QSizeGrip(this))
{
    static const bool accessible = (QAccessible::installFactory(MakeStatusBarAccessible), true);
    (void)accessible;
    setFocusPolicy(Qt::NoFocus);
    FGrip->resize(FGrip->sizeHint());
    FitHeight();
}

// A panel's text takes the bar's height less the gap above the panels and the panel's
// edge at the top and the bottom.
void TStatusBar::FitHeight() { setFixedHeight(std::max(FDesignHeight, fontMetrics().height() + 4)); }

void TStatusBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) FitHeight();
    QWidget::changeEvent(event);
}

void TStatusBar::SetPanels(const std::vector<core::StatusPanel>& panels)
{
    const QString before = StatusLine();
    Panels = panels;
    repaint();  // paint now, not at the next idle moment
    const QString after = StatusLine();
    if (after != before) StatusLineChanged(this, before, after);
}

void TStatusBar::Announce(const QString& text)
{
    if (auto* accessible = dynamic_cast<StatusBarAccessible*>(QAccessible::queryAccessibleInterface(this)))
        accessible->Announce(this, text);
}

QString TStatusBar::StatusLine() const { return Panels.empty() ? QString() : ToQt(Panels[0].Text); }

QRect TStatusBar::TextRect(std::size_t i) const
{
    int x = 0;
    for (std::size_t j = 0; j < Panels.size(); ++j) {
        const int w = j + 1 == Panels.size() ? width() - x : Panels[j].Width;
        if (j == i) return w > 0 ? QRect(x + 2, 2, w - 6, height() - 2) : QRect();
        x += std::max(0, w);
    }
    return {};
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        const QRect text = TextRect(i);
        if (text.isNull()) continue;
        qDrawShadePanel(&painter, text.adjusted(-2, 0, 2, 0), palette(), true, 1);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(ToQt(Panels[i].Text), Qt::ElideRight, text.width()));
    }
}

void TStatusBar::resizeEvent(QResizeEvent*)
{
    FGrip->move(width() - FGrip->width(), height() - FGrip->height());
}
