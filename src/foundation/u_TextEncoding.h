#pragma once

#include <cstddef>
#include <string_view>

// How a file's bytes stand for characters. A file is read and written in one
// encoding, decided by its bytes when it is read, as its line ends are.
enum class TTextEncoding {
    Utf8,
    // ISO 8859-1, a byte a character: what the router's own tools and earlier
    // editors wrote, and the reading of any bytes that are no UTF-8.
    Latin1,
};

// UTF-8 for bytes that are valid UTF-8, plain ASCII included; Latin-1 for any other.
TTextEncoding EncodingOf(std::string_view bytes);
// Whether the bytes are UTF-8 as RFC 3629 has it: no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view bytes);
// The length of the UTF-8 sequence that a byte begins, 0 for a byte that
// begins none (a continuation, or a lead byte no valid sequence has).
size_t Utf8SequenceLength(unsigned char lead);
// The encoding's name as messages show it.
const char *EncodingName(TTextEncoding encoding);
