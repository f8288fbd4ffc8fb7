#include "u_NameRule.h"

#include "u_BwStringfunc.h"
#include "u_Translated.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>
#include <string>

namespace {
constexpr size_t LongestLabel = 63;
constexpr size_t LongestName = 253;

// Each reason as a whole sentence for either field, so that a translation
// can make its words agree with the field's.
enum TReason {
    EmptyValue,
    EmptyNameInList,
    LongName,
    EmptyPart,
    LongLabel,
    HyphenAtEdge,
    LetterOutsideAsciiWithForm,
    LetterOutsideAscii,
    MisplacedWildcard,
    Space,
    BadCharacter,
    Reasons
};
struct TReasonText {
    const char *Hostname;
    const char *Domain; // nullptr where a domain cannot have the fault
};
const TReasonText ReasonTexts[Reasons] = {
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname is empty."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain is empty.")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" has an empty name in its list; the names are separated by "
                                     "single commas."),
     nullptr},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" holds a name of %d characters; a name holds at most 253."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" holds a name of %d characters; a name holds at most 253.")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" has an empty part: a dot at its start or end, or two dots "
                                     "together."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" has an empty part: a dot at its start or end, or two dots "
                                     "together.")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" has a part of %d characters between its dots; a part holds "
                                     "at most 63."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" has a part of %d characters between its dots; a part holds at "
                                     "most 63.")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" has a part that begins or ends with \"-\"; a part between "
                                     "dots begins and ends with a letter, a digit or \"_\"."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" has a part that begins or ends with \"-\"; a part between "
                                     "dots begins and ends with a letter, a digit or \"_\".")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" contains \"%s\", a letter outside ASCII; providers take a "
                                     "name only in its ASCII form: write \"%s\"."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" contains \"%s\", a letter outside ASCII; providers take a "
                                     "name only in its ASCII form: write \"%s\".")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" contains \"%s\", a letter outside ASCII; providers take a "
                                     "name only in its ASCII form, whose parts outside ASCII begin with \"xn--\"."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" contains \"%s\", a letter outside ASCII; providers take a "
                                     "name only in its ASCII form, whose parts outside ASCII begin with \"xn--\".")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" contains a \"*\" that does not stand alone or as the "
                                     "first part (\"*.home\")."),
     nullptr},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" contains a space. A hostname holds letters, digits, "
                                     "\"-\", \"_\" and \".\"; it may also be \"@\" (the domain itself) or \"*\", begin "
                                     "with \"*.\" (a wildcard), or list such names separated by commas."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" contains a space; a domain holds letters, digits, \"-\", "
                                     "\"_\" and \".\" only.")},
    {QT_TRANSLATE_NOOP("TNameCheck", "The hostname \"%s\" contains \"%s\". A hostname holds letters, digits, \"-\", "
                                     "\"_\" and \".\"; it may also be \"@\" (the domain itself) or \"*\", begin with "
                                     "\"*.\" (a wildcard), or list such names separated by commas."),
     QT_TRANSLATE_NOOP("TNameCheck", "The domain \"%s\" contains \"%s\"; a domain holds letters, digits, \"-\", "
                                     "\"_\" and \".\" only.")},
};

bool IsNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// The whole character that starts at the byte: a UTF-8 sequence, or a
// single Latin-1 byte; the message is read the same way.
std::string_view CharacterAt(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string_view sequence = text.substr(at, length);
    const bool whole = sequence.size() == length && std::all_of(sequence.begin() + 1, sequence.end(), [](char c) {
                           return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
                       });
    return whole ? sequence : text.substr(at, 1);
}

QString Decoded(std::string_view bytes)
{
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text = QString::fromUtf8(raw);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(raw) : text;
}

// Finds the first reason why the value is no name, and tells it with the
// whole value.
class TNameCheck {
public:
    TNameCheck(std::string_view value, TNameKind kind) : FValue(value), FKind(kind) {}

    std::optional<std::string> Problem() const
    {
        if (FValue.empty())
            return Told(EmptyValue, {});
        if (FKind == TNameKind::Domain)
            return NameProblem(FValue, false);
        // A list of names, each of which may be a wildcard or "@".
        for (size_t start = 0;;) {
            const size_t comma = FValue.find(',', start);
            const std::string_view name = FValue.substr(start, comma == std::string_view::npos ? comma : comma - start);
            if (name.empty())
                return Told(EmptyNameInList, {ShownText(FValue)});
            if (auto problem = NameProblem(name, true))
                return problem;
            if (comma == std::string_view::npos)
                return std::nullopt;
            start = comma + 1;
        }
    }

private:
    std::string Told(TReason reason, std::initializer_list<TFormatArg> args) const
    {
        const TReasonText &text = ReasonTexts[reason];
        return Format(Translated("TNameCheck", FKind == TNameKind::Hostname ? text.Hostname : text.Domain), args);
    }

    // A hostname's names may also be "*", "@" or begin with "*."; a domain's may not.
    std::optional<std::string> NameProblem(std::string_view name, bool hostname) const
    {
        if (name.size() > LongestName)
            return Told(LongName, {ShownText(FValue), static_cast<int64_t>(name.size())});
        // "@" stands for the domain itself at providers that update it by a host name.
        if (hostname && (name == "*" || name == "@"))
            return std::nullopt;
        const std::string_view labels = hostname && name.starts_with("*.") ? name.substr(2) : name;
        for (size_t start = 0;;) {
            const size_t dot = labels.find('.', start);
            const std::string_view label = labels.substr(start, dot == std::string_view::npos ? dot : dot - start);
            if (auto problem = LabelProblem(name, label))
                return problem;
            if (dot == std::string_view::npos)
                return std::nullopt;
            start = dot + 1;
        }
    }

    // label lies within name.
    std::optional<std::string> LabelProblem(std::string_view name, std::string_view label) const
    {
        if (label.empty())
            return Told(EmptyPart, {ShownText(FValue)});
        const auto bad = std::find_if_not(label.begin(), label.end(), IsNameByte);
        if (bad != label.end())
            return CharacterProblem(name, static_cast<size_t>(&*bad - name.data()));
        if (label.size() > LongestLabel)
            return Told(LongLabel, {ShownText(FValue), static_cast<int64_t>(label.size())});
        if (label.front() == '-' || label.back() == '-')
            return Told(HyphenAtEdge, {ShownText(FValue)});
        return std::nullopt;
    }

    std::string CharacterProblem(std::string_view name, size_t at) const
    {
        const std::string shown = ShownText(FValue);
        const char c = name[at];
        if (!IsAscii(c)) {
            const QByteArray ascii = QUrl::toAce(Decoded(name));
            if (ascii.isEmpty())
                return Told(LetterOutsideAscii, {shown, CharacterAt(name, at)});
            return Told(LetterOutsideAsciiWithForm, {shown, CharacterAt(name, at), ascii.toStdString()});
        }
        if (c == '*' && FKind == TNameKind::Hostname)
            return Told(MisplacedWildcard, {shown});
        if (c == ' ')
            return Told(Space, {shown});
        return Told(BadCharacter, {shown, std::string(1, c)});
    }

    std::string_view FValue;
    TNameKind FKind;
};
} // namespace

std::optional<std::string> NameProblem(std::string_view value, TNameKind kind)
{
    return TNameCheck(value, kind).Problem();
}
