/*
 * Paints a row of sunken status panels, the last stretched to the right edge, with a size grip
 * kept in the bottom-right corner, and exposes the first panel's text to assistive technology as
 * the bar's value through a factory installed by the first bar built.
 */
#include "qt/StatusBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QSizeGrip>
#include <qdrawutil.h>

#include "qt/text.h"

namespace {

// The status line is painted, not held by a child label: assistive technology reads it
// as the status bar's value.
class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override
    {
        const auto& panels = static_cast<TStatusBar*>(widget())->Panels;
        // With no panels the value read out is empty.
        if (t == QAccessible::Value) return panels.empty() ? QString() : ToQt(panels[0].Text);
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* StatusBarAccessible(const QString&, QObject* object)
{
    auto* bar = dynamic_cast<TStatusBar*>(object);
    return bar ? new TStatusBarAccessible(bar) : nullptr;
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent), Panels(2), grip_(new QSizeGrip(this))
{
    // A function-local static initialises once per process, so only the first bar installs the
    // factory.
    static const bool accessible = (QAccessible::installFactory(StatusBarAccessible), true);
    (void)accessible;
    setFocusPolicy(Qt::NoFocus);
    grip_->resize(grip_->sizeHint());
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    for (size_t i = 0; i < Panels.size(); ++i) {
        const bool last = i + 1 == Panels.size();
        // Each panel takes its Width, the last what remains; a non-positive width draws nothing
        // and does not advance x.
        const int w = last ? width() - x : Panels[i].Width;
        if (w > 0) {
            QRect r(x, 2, w - 2, height() - 2);
            qDrawShadePanel(&painter, r, palette(), true, 1);
            QString text = fontMetrics().elidedText(ToQt(Panels[i].Text), Qt::ElideRight, r.width() - 4);
            painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        x += std::max(0, w);
    }
}

void TStatusBar::resizeEvent(QResizeEvent*)
{
    grip_->move(width() - grip_->width(), height() - grip_->height());
}
