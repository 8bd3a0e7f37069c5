// The output pane (Memo1), a read-only QPlainTextEdit: the packer's lines as they reach
// it, each line in the pieces the pane gets it in.

#include <QScrollBar>
#include <QTextCursor>

#include "qt/kelpra_window.h"
#include "qt/text.h"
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

}  // namespace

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
