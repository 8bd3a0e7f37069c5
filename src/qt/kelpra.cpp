// Kelpra: a window in front of the UPX executable packer.

#include <QApplication>
#include <QIcon>

#include "qt/KelpraWindow.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.1.0.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kelpra.png")));
    // Ties the window to the installed menu entry, whose icon Wayland shells show.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelpra"));
    // The window is the application's only one; it ends the program when it closes.
    auto* window = new TKelpraWindow;
    window->show();
    int code = application.exec();
    delete window;  // saves the settings on the way out
    return code;
}
