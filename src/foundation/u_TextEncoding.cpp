#include "u_TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace {
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The second byte's range, which rules out overlong forms, surrogates and
// code points above U+10FFFF; the later ones are plain continuations.
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return IsContinuation(second);
    }
}
} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = at + bytes.size();
    while (at < end) {
        // A file is mostly ASCII: 32 bytes at a time while none has its high bit.
        if (end - at >= 32) {
            uint64_t words[4];
            std::memcpy(words, at, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
                at += 32;
                continue;
            }
        }
        const size_t length = Utf8SequenceLength(*at);
        if (length == 0 || static_cast<size_t>(end - at) < length)
            return false;
        if (length > 1 && !SecondByteFits(at[0], at[1]))
            return false;
        for (size_t next = 2; next < length; ++next)
            if (!IsContinuation(at[next]))
                return false;
        at += length;
    }
    return true;
}

size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

TTextEncoding EncodingOf(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? TTextEncoding::Utf8 : TTextEncoding::Latin1;
}

const char *EncodingName(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf8 ? "UTF-8" : "Latin-1 (ISO 8859-1)";
}
