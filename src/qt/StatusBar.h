#pragma once
// The status bar: panels side by side, drawn by the bar itself; the last one reaches the
// right edge and holds the size grip.

#include <QWidget>
#include <vector>

#include "core/KelpraView.h"

class QSizeGrip;

class TStatusBar : public QWidget {
public:
    explicit TStatusBar(QWidget* parent);
    std::vector<core::TStatusPanel> Panels;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSizeGrip* grip_;
};
