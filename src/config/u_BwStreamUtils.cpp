#include "u_BwStreamUtils.h"

#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"

#include <algorithm>

namespace {
void AppendWithoutCR(std::string &line, std::string_view text)
{
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
        line.append(text.substr(0, cr));
        text.remove_prefix(cr + 1);
    }
    line.append(text);
}
} // namespace

bool ReadRawLine(TBwFileReader &stream, std::string_view &line)
{
    const std::string_view rest = stream.Remaining();
    if (rest.empty())
        return false;
    const size_t end = std::min(rest.find(stream.LineTerminator()), rest.size());
    line = rest.substr(0, end);
    stream.Skip(std::min(end + 1, rest.size()));
    return true;
}

bool ReadLine(TBwFileReader &stream, std::string &line)
{
    line.clear();
    std::string_view raw;
    if (!ReadRawLine(stream, raw))
        return false;
    if (stream.LineTerminator() == '\n')
        AppendWithoutCR(line, raw);
    else
        line.assign(raw);
    return true;
}

int64_t WriteString(TBwFileWriter &stream, std::string_view text)
{
    return stream.Write(text);
}

int64_t WriteLine(TBwFileWriter &stream, std::string_view text)
{
    return WriteString(stream, text) + WriteString(stream, stream.LineEnd());
}

int64_t WriteLineFmt(TBwFileWriter &stream, std::string_view format, std::initializer_list<TFormatArg> args)
{
    return WriteLine(stream, Format(format, args));
}
