// Checks translation catalogues (.ts): every message has a finished
// translation that keeps what the program relies on: the place markers,
// which fill in values (%1 in any order, %s and %d in theirs), the line
// breaks, and a mnemonic where the source has one. Prints each fault and
// ends with 1 when there is any.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// Type is the translation's "type" attribute, empty when the catalogue gives none.
struct TMessage {
    QString Context;
    QString Source;
    QString Translation;
    QString Type;
};

// Matches come in text order with duplicates kept. Lists compared as they are therefore tell "%s
// %d" from "%d %s", while sorted ones compare only which markers occur and how often.
QStringList Matches(const QString &text, const char *pattern)
{
    const QRegularExpression expression(QString::fromLatin1(pattern));
    QStringList found;
    for (const QRegularExpressionMatch &match : expression.globalMatch(text))
        found << match.captured();
    return found;
}

// A doubled ampersand shows as a literal one, so it is removed first: "Save && &Quit" still has
// &Q. In "R & D" a space follows, so nothing matches.
bool HasMnemonic(const QString &text)
{
    return !Matches(QString(text).remove(QStringLiteral("&&")), "&[^&\\s]").isEmpty();
}

QStringList Faults(const TMessage &message)
{
    // Entries the source no longer uses are passed over before the check for an empty translation,
    // which they may well have.
    if (message.Type == QLatin1String("vanished") || message.Type == QLatin1String("obsolete"))
        return {};
    // Returned alone, since comparing markers with a missing translation would only add noise.
    if (message.Type == QLatin1String("unfinished") || message.Translation.isEmpty())
        return {QStringLiteral("has no finished translation")};
    QStringList faults;
    // Digits are taken greedily, so %10 is one marker. "%1 of %2" and "%2 von %1" both sort to %1
    // %2 and agree, but using %1 once where the source has it twice is a fault.
    QStringList numbered = Matches(message.Source, "%[0-9]+");
    QStringList translatedNumbered = Matches(message.Translation, "%[0-9]+");
    numbered.sort();
    translatedNumbered.sort();
    if (numbered != translatedNumbered)
        faults << QStringLiteral("changes the place markers %1").arg(numbered.join(QLatin1Char(' ')));
    // Format fills them in the order they stand.
    if (Matches(message.Source, "%[sd]") != Matches(message.Translation, "%[sd]"))
        faults << QStringLiteral("changes the order or number of %s and %d");
    if (message.Source.count(QLatin1Char('\n')) != message.Translation.count(QLatin1Char('\n')))
        faults << QStringLiteral("has another number of lines");
    // Only its presence is compared; the letter may differ, as in "&Open" and "Ö&ffnen".
    if (HasMnemonic(message.Source) != HasMnemonic(message.Translation))
        faults << QStringLiteral("adds or drops the mnemonic");
    return faults;
}

// On malformed XML the messages read so far are returned along with error, so a caller must look
// at error before using the list.
QList<TMessage> Read(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return {};
    }
    QXmlStreamReader xml(&file);
    QList<TMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A context's name stands before its messages and holds for them until the next name.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            TMessage message{context, {}, {}, {}};
            // Each branch must consume its element to the end, or the loop would stop or go on at
            // the wrong depth. readElementText raises an error on a child element, which ends the
            // reading.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    message.Source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    message.Type = xml.attributes().value(QLatin1String("type")).toString();
                    message.Translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages << message;
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

} // namespace

int main(int argc, char **argv)
{
    int faults = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        const QString name = QFileInfo(path).fileName();
        QString error;
        const QList<TMessage> messages = Read(path, error);
        // A catalogue without messages is a fault too; otherwise a wrong but well-formed file
        // would pass. The remaining catalogues are still checked.
        if (!error.isEmpty() || messages.isEmpty()) {
            std::printf("%s: cannot be read: %s\n", qPrintable(name), qPrintable(error));
            ++faults;
            continue;
        }
        for (const TMessage &message : messages)
            for (const QString &fault : Faults(message)) {
                std::printf("%s: %s: \"%s\" %s\n", qPrintable(name), qPrintable(message.Context),
                            qPrintable(message.Source), qPrintable(fault));
                ++faults;
            }
    }
    // The count itself would not do as exit status, which keeps only eight bits: 256 faults would
    // read as 0.
    return faults == 0 ? 0 : 1;
}
