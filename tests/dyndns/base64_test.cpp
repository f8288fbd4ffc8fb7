/*
 * Checks Base64 encoding at two levels: CalcSecret, which returns the encoded text as a string,
 * and TBase64::Encode, which fills a buffer of the caller and reports the length. The buffers are
 * filled with "#" first where the test must show which characters were left alone.
 */
#include "base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, EncodesTheRfc4648TestVectors)
{
    const struct {
        const char *text;
        const char *encoded;
    } vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto &v : vectors) {
        SCOPED_TRACE(::testing::PrintToString(v.text));
        EXPECT_EQ(CalcSecret(v.text), v.encoded);
    }
}

TEST(Base64, UsesTheWholeAlphabetForBytesWithTheHighBitSet)
{
    // The 24 bits of FB FF BF split into the six-bit values 62, 63, 62 and 63, the last two
    // characters of the alphabet.
    EXPECT_EQ(CalcSecret("\xFB\xFF\xBF"), "+/+/");
    // The length is given because a plain literal would end at its first zero byte.
    EXPECT_EQ(CalcSecret(std::string("\0\0\0", 3)), "AAAA");
    EXPECT_EQ(CalcSecret("\xFF"), "/w==");
    EXPECT_EQ(CalcSecret(":"), "Og==") << "an empty user and password still have a secret";
}

TEST(Base64, WritesExactlyTheEncodedLength)
{
    // Five bytes make eight characters; the four "#" left over show that no terminator is written
    // either.
    char area[12];
    std::fill(std::begin(area), std::end(area), '#');
    int32_t length = -1;
    ASSERT_TRUE(TBase64::Encode("fooba", 5, area, length, true));
    EXPECT_EQ(length, 8);
    EXPECT_EQ(std::string(area, 12), "Zm9vYmE=####");
}

TEST(Base64, WithoutPaddingOnlyWholeGroupsEncode)
{
    // None of these sizes is a multiple of three, and a refusal must leave both the length and the
    // buffer untouched.
    for (const int32_t size : {1, 2, 4, 5}) {
        SCOPED_TRACE(size);
        char area[8] = "#######";
        int32_t length = -1;
        EXPECT_FALSE(TBase64::Encode("abcde", size, area, length, false));
        EXPECT_EQ(length, -1);
        EXPECT_EQ(std::string(area), "#######");
    }
    char area[8];
    int32_t length = -1;
    // Six bytes fill the eight characters exactly, with no terminator, so the text is taken by its
    // length.
    ASSERT_TRUE(TBase64::Encode("abcdef", 6, area, length, false));
    EXPECT_EQ(std::string(area, static_cast<size_t>(length)), "YWJjZGVm");
}

TEST(Base64, LongTextsEncodeWholeWithoutLineBreaks)
{
    std::string text;
    std::string expected;
    for (int i = 0; i < 256; ++i) {
        text += "abc";
        expected += "YWJj";
    }
    EXPECT_EQ(CalcSecret(text), expected) << "768 bytes fill the 1024 characters";
    // Beyond 768 bytes the area grows with the text; ASan sees any write past it.
    EXPECT_EQ(CalcSecret(text + "a"), expected + "YQ==");
    const std::string huge(30000, 'x');
    const std::string secret = CalcSecret(huge);
    // 30000 bytes are 10000 groups of four characters; "xxx" encodes to "eHh4", so a character
    // outside that set would be a line break or padding.
    EXPECT_EQ(secret.size(), 40000u);
    EXPECT_EQ(secret.find_first_not_of("eHh4"), std::string::npos);
}

} // namespace
