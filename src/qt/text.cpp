#include "qt/text.h"

QString ToQt(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromQt(const QString& text) { return text.toLocal8Bit().toStdString(); }
