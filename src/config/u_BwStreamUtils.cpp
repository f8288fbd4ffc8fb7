#include "u_BwStreamUtils.h"

#include "u_BwFileWriter.h"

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
