#include "u_BwFileReader.h"

#include "u_BwException.h"

#include <QFile>

#include <algorithm>

TBwFileReader::TBwFileReader(const std::string &fileName)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName);
    // The size is a hint only: files in /proc report 0, growing files more.
    Content.reserve(static_cast<size_t>(file.size()) + 1);
    constexpr size_t chunk = 1 << 16;
    for (;;) {
        const size_t used = Content.size();
        Content.resize(used + chunk);
        const qint64 got = file.read(Content.data() + used, chunk);
        if (got < 0)
            throw EReadError(fileName);
        Content.resize(used + static_cast<size_t>(got));
        if (got == 0)
            break;
    }
    FHoldsLineFeed = Content.find('\n') != std::string::npos;
}

size_t TBwFileReader::CountLines() const
{
    const std::string_view rest = Remaining();
    const auto terminators = static_cast<size_t>(std::count(rest.begin(), rest.end(), LineTerminator()));
    const bool unterminatedLast = !rest.empty() && rest.back() != LineTerminator();
    return terminators + (unterminatedLast ? 1 : 0);
}

std::string_view TBwFileReader::Remaining() const
{
    return std::string_view(Content).substr(Position);
}

void TBwFileReader::Skip(size_t count)
{
    Position += count;
}
