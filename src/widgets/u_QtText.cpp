#include "u_QtText.h"

#include <QFile>
#include <QStringDecoder>

QString MessageText(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text = utf8.decode(view);
    return utf8.hasError() ? QString::fromLatin1(view) : text;
}

QString FieldText(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> FieldBytes(const QString &text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        bytes += static_cast<char>(c.unicode());
    }
    return bytes;
}

std::string FileNameBytes(const QString &fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

QString FileNameText(const std::string &fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}
