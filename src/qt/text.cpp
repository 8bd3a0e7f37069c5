#include "qt/text.h"

#include "rules/byte_text.h"

QString ToQt(const std::string& bytes)
{
    const std::string text = rules::TextFromBytes(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text)
{
    return rules::BytesFromText(text.toUtf8().toStdString());
}

std::string LocalFileFromQt(const QUrl& url)
{
    // A name on another host is Qt's to write (as a network path).
    if (!url.host().isEmpty()) return FromQt(url.toLocalFile());
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}
