#include "u_QtText.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {
// A decoder drops a U+FEFF that text begins with unless told not to: it would
// take it for a byte-order mark, though a value or a name holds it as its own.
constexpr QStringDecoder::Flags KeepEveryCharacter =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

// Where FileNameText puts the bytes that are not UTF-8.
constexpr char16_t CarriedByte = 0xDC00;

bool IsCarriedByte(char32_t c)
{
    return c >= CarriedByte + 0x80 && c <= CarriedByte + 0xFF;
}

// The text of the bytes, each byte that is no part of a UTF-8 sequence given to carry.
QString DecodedName(std::string_view bytes, const std::function<void(QString &text, unsigned char byte)> &carry)
{
    QString text;
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = Utf8SequenceLength(static_cast<unsigned char>(bytes[at]));
        if (length > 0 && at + length <= bytes.size()) {
            QStringDecoder sequence(QStringDecoder::Utf8, KeepEveryCharacter);
            const QString decoded =
                sequence.decode(view.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(length)));
            if (!sequence.hasError()) {
                text += decoded;
                at += length;
                continue;
            }
        }
        carry(text, static_cast<unsigned char>(bytes[at]));
        ++at;
    }
    return text;
}

// Calls take(c) for each character of the text, a lone surrogate as itself.
template <typename TTake>
void ForEachCharacter(const QString &text, TTake take)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            take(QChar::surrogateToUcs4(c, text[at + 1]));
            ++at;
        } else {
            take(static_cast<char32_t>(c.unicode()));
        }
    }
}

// QString::fromUcs4 would drop a U+FEFF as a byte-order mark.
QString CharacterText(char32_t c)
{
    return QStringView(QChar::fromUcs4(c)).toString();
}

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// The bytes of the text, carried bytes as themselves; none where a character
// cannot be carried.
std::optional<std::string> EncodedName(const QString &text, bool replacementAllowed)
{
    std::string bytes;
    bool carried = true;
    ForEachCharacter(text, [&](char32_t c) {
        if (IsCarriedByte(c))
            bytes += static_cast<char>(c - CarriedByte);
        else if (IsSurrogate(c) || (c == 0xFFFD && !replacementAllowed))
            carried = false;
        else
            bytes += CharacterText(c).toUtf8().toStdString();
    });
    if (!carried)
        return std::nullopt;
    return bytes;
}

QString Escaped(const QString &text)
{
    QString shown;
    ForEachCharacter(text, [&](char32_t c) {
        if (IsCarriedByte(c))
            shown += QStringLiteral("\\x%1").arg(static_cast<unsigned>(c - CarriedByte), 2, 16, QLatin1Char('0'));
        else if (IsSurrogate(c) || c == 0xFFFD)
            shown += QStringLiteral("\\u%1").arg(static_cast<unsigned>(c), 4, 16, QLatin1Char('0'));
        else
            shown += CharacterText(c);
    });
    return shown;
}
} // namespace

QString MessageText(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, KeepEveryCharacter);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    // A translated message is UTF-8, while the values filled into it are a
    // file's bytes, which may be Latin-1: each UTF-8 sequence is read as
    // such, any other byte as Latin-1.
    return DecodedName(bytes,
                       [](QString &decoded, unsigned char byte) { decoded += QLatin1Char(static_cast<char>(byte)); });
}

QString FieldText(std::string_view bytes, TTextEncoding encoding)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding == TTextEncoding::Latin1)
        return QString::fromLatin1(view);
    QStringDecoder utf8(QStringDecoder::Utf8, KeepEveryCharacter);
    return utf8.decode(view);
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

QString FileNameText(const std::string &fileName)
{
    return DecodedName(fileName, [](QString &text, unsigned char byte) { text += QChar(CarriedByte + byte); });
}

std::string FileNameBytes(const QString &fileName)
{
    if (const std::optional<std::string> bytes = EncodedName(fileName, false))
        return *bytes;
    throw std::runtime_error(
        QCoreApplication::translate("TQtText",
                                    "The file name %1 cannot be used: where it shows \\ufffd, a character stands "
                                    "for bytes that were lost when the name was read, so it could name another file. "
                                    "Rename the file, or give its name on the command line.")
            .arg(Escaped(fileName))
            .toStdString());
}

QString FileNameShown(const std::string &fileName)
{
    return Escaped(FileNameText(fileName));
}

std::string CarriedBytes(const QString &text)
{
    return EncodedName(text, true).value_or(std::string());
}
