#pragma once
// Texts cross between the core and Qt here and only here: the core holds bytes in the
// locale's encoding, the widgets hold QString.

#include <QString>
#include <string>

QString ToQt(const std::string& bytes);
std::string FromQt(const QString& text);
