// The window's placement on the screen: its bounds as the settings keep them, fitted
// again once the window manager's frame is known, the sizes it may take, and the
// screens' areas it is kept on.

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QWindow>
#include <limits>

#include "qt/desktop.h"
#include "qt/kelpra_window.h"
#include "rules/layout.h"
#include "rules/window_bounds.h"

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
