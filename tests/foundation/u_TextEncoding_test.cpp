#include "RowNames.h"
#include "u_TextEncoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {
using namespace std::string_literals;

struct TEncodingCase {
    const char *Name;
    std::string Bytes;
    TTextEncoding Encoding;
};

const TEncodingCase EncodingCases[] = {
    {"empty", "", TTextEncoding::Utf8},
    {"ASCII with a NUL", "DYNDNS_USER_1='a\0b'\n"s, TTextEncoding::Utf8},
    {"UTF-8 letters of two, three and four bytes", "j\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x98\x80", TTextEncoding::Utf8},
    {"UTF-8 behind 40 ASCII bytes", std::string(40, 'a') + "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
     TTextEncoding::Utf8},
    {"the highest code point", "\xF4\x8F\xBF\xBF", TTextEncoding::Utf8},
    {"Latin-1", "j\xFCrgen", TTextEncoding::Latin1},
    {"mixed",
     "b\xC3\xB6"
     "b caf\xE9",
     TTextEncoding::Latin1},
    {"overlong", "\xC0\xAF", TTextEncoding::Latin1},
    {"overlong of three bytes", "\xE0\x80\xAF", TTextEncoding::Latin1},
    {"surrogate", "\xED\xA0\x80", TTextEncoding::Latin1},
    {"above U+10FFFF", "\xF4\x90\x80\x80", TTextEncoding::Latin1},
    {"cut short at the end", "abc\xE2\x82", TTextEncoding::Latin1},
    {"a continuation alone behind 40 ASCII bytes", std::string(40, 'a') + "\x80" + std::string(40, 'b'),
     TTextEncoding::Latin1},
    {"a continuation missing", "\xE2\x82 x", TTextEncoding::Latin1},
};

void PrintTo(const TEncodingCase &row, std::ostream *out)
{
    *out << row.Name;
}

class TextEncoding : public ::testing::TestWithParam<TEncodingCase> {};

TEST_P(TextEncoding, IsUtf8ForValidUtf8AndLatin1Else)
{
    const TEncodingCase &c = GetParam();
    EXPECT_EQ(EncodingOf(c.Bytes), c.Encoding);
    EXPECT_EQ(IsValidUtf8(c.Bytes), c.Encoding == TTextEncoding::Utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEncoding, ::testing::ValuesIn(EncodingCases), TRowNames());

} // namespace
