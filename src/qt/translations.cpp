/*
 * Loads Qt's own qtbase translation for the system locale from Qt's translations path and installs
 * it into the application.
 */
#include "qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTranslations(QCoreApplication& application)
{
    // The system's languages in their order (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG).
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // If loading or installing fails, English stays and the translator is freed, not left to
        // its parent.
        delete translator;
        return nullptr;
    }
    return translator;
}
