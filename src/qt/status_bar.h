#pragma once
// The status bar: panels side by side, drawn by the bar itself; the last one reaches the
// right edge and holds the size grip. Panel 0 is the status line, which assistive
// technology reads as text and is told of as it changes.

#include <QWidget>
#include <vector>

#include "core/kelpra_view.h"

class QSizeGrip;

class TStatusBar : public QWidget {
public:
    // designHeight: kept while the font fits in it; a larger font makes the bar as high
    // as it needs.
    TStatusBar(QWidget* parent, int designHeight);
    std::vector<core::StatusPanel> Panels;  // as painted
    // Paints the panels now and tells assistive technology of a changed status line.
    void SetPanels(const std::vector<core::StatusPanel>& panels);
    // Tells assistive technology this text as a notification of its own, which keeps it.
    void Announce(const QString& text);
    QString StatusLine() const;
    // Where panel i's text is drawn, in the bar.
    QRect TextRect(std::size_t i) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void FitHeight();
    int FDesignHeight;
    QSizeGrip* FGrip;
};
