#pragma once
// Texts cross between the core and Qt here and only here: the core holds bytes (file
// names need not be valid UTF-8), the widgets hold QString. A byte that is no text shows
// as a stand-in character and comes back as the same byte (rules/byte_text.h).

#include <QString>
#include <QUrl>
#include <string>

QString ToQt(const std::string& bytes);
std::string FromQt(const QString& text);

// The bytes of a local file URL's path, taken from its percent-encoded form: a name that
// is no valid UTF-8 keeps its bytes, which QUrl::toLocalFile would replace.
std::string LocalFileFromQt(const QUrl& url);
