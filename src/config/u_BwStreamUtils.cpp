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

bool ReadLine(TBwFileReader &stream, std::string &line)
{
    line.clear();
    const std::string_view rest = stream.Remaining();
    if (rest.empty())
        return false;
    const char terminator = stream.LineTerminator();
    const size_t end = std::min(rest.find(terminator), rest.size());
    const std::string_view text = rest.substr(0, end);
    if (terminator == '\n')
        AppendWithoutCR(line, text);
    else
        line.assign(text);
    stream.Skip(std::min(end + 1, rest.size()));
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
