// Kelpra: a window in front of the UPX executable packer.

#include <QApplication>
#include <QIcon>

#include "kelpra_version.h"
#include "qt/kelpra_window.h"
#include "qt/translations.h"

int main(int argc, char* argv[])
{
    // The program reads no arguments, and neither may the toolkit: "-platform", "-style"
    // or "-reverse" would change the program. Its environment variables stay.
    static char name[] = "kelpra";
    char* noArguments[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    int count = 1;
    QApplication application(count, noArguments);
    InstallQtTranslations(application);
    QApplication::setApplicationVersion(QStringLiteral(KELPRA_VERSION_FILE));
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
