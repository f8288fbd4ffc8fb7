#pragma once

#include "u_BwStringfunc.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TBwFileReader;
class TBwFileWriter;

// Reads the next line without its terminator; false at the end of the file.
// Lines end at LF and CRs are dropped, except in a file that holds no LF at
// all, whose lines end at CR.
bool ReadLine(TBwFileReader &stream, std::string &line);
// The next line as it stands in the file, CRs and all, without its terminator.
bool ReadRawLine(TBwFileReader &stream, std::string_view &line);

// Each returns the number of bytes written; a failed write raises EWriteError.
// WriteLine ends the line with the stream's own line end.
int64_t WriteString(TBwFileWriter &stream, std::string_view text);
int64_t WriteLine(TBwFileWriter &stream, std::string_view text);
int64_t WriteLineFmt(TBwFileWriter &stream, std::string_view format, std::initializer_list<TFormatArg> args);
