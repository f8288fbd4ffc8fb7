#pragma once

#include "u_BwStringfunc.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TBwFileWriter;

// Each returns the number of bytes written; a failed write raises EWriteError.
// WriteLine ends the line with the stream's own line end.
int64_t WriteString(TBwFileWriter &stream, std::string_view text);
int64_t WriteLine(TBwFileWriter &stream, std::string_view text);
int64_t WriteLineFmt(TBwFileWriter &stream, std::string_view format, std::initializer_list<TFormatArg> args);
