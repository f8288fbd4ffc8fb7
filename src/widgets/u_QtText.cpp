#include "u_QtText.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// The length of the UTF-8 sequence that starts the bytes, by its first byte;
// 0 for a byte that starts none.
size_t SequenceLength(unsigned char first)
{
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 0;
}
} // namespace

QString MessageText(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    // A translated message is UTF-8, while the values filled into it are a
    // file's bytes, which may be Latin-1: each UTF-8 sequence is read as
    // such, any other byte as Latin-1.
    text.clear();
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = SequenceLength(static_cast<unsigned char>(bytes[at]));
        if (length > 0 && at + length <= bytes.size()) {
            QStringDecoder sequence(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded =
                sequence.decode(view.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(length)));
            if (!sequence.hasError()) {
                text += decoded;
                at += length;
                continue;
            }
        }
        text += QLatin1Char(bytes[at]);
        ++at;
    }
    return text;
}

QString FieldText(std::string_view bytes, TTextEncoding encoding)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return encoding == TTextEncoding::Utf8 ? QString::fromUtf8(view) : QString::fromLatin1(view);
}

std::optional<std::string> FieldBytes(const QString &text, TTextEncoding encoding)
{
    if (encoding == TTextEncoding::Utf8) {
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const QByteArray bytes = utf8.encode(text);
        if (utf8.hasError())
            return std::nullopt;
        return bytes.toStdString();
    }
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
