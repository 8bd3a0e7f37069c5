#pragma once
// Qt's own texts (the open dialog's, a message box's buttons) in the desktop's language,
// from the translations installed with Qt.

class QCoreApplication;
class QTranslator;

// The translator now in use, owned by the application; null where Qt has none for the
// language (English stays).
QTranslator* InstallQtTranslations(QCoreApplication& application);
