#include "u_BwException.h"
#include "u_BwStringfunc.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHelpers, CutTexts)
{
    EXPECT_EQ(LeftStr("abc", 5), "abc");
    EXPECT_EQ(LeftStr("abc", 2), "ab");
    EXPECT_EQ(LeftStr("abc", 0), "");
    EXPECT_EQ(LeftStr("abc", -3), "");
    EXPECT_EQ(TailStr("abc", 3), "c");
    EXPECT_EQ(TailStr("abc", 4), "");
    EXPECT_EQ(TailStr("abc", 1), "abc");
    EXPECT_TRUE(StartsStr("", "abc"));
    EXPECT_TRUE(StartsStr("OPT_", "OPT_DYNDNS"));
    EXPECT_FALSE(StartsStr("opt_", "OPT_DYNDNS"));
    EXPECT_FALSE(StartsStr("OPT_DYNDNS_X", "OPT_DYNDNS"));
}

TEST(StringHelpers, CaseIsFoldedForAsciiLettersOnly)
{
    EXPECT_TRUE(SameText("DynDNS.txt", "dyndns.TXT"));
    EXPECT_FALSE(SameText("dyndns.txt", "dyndns.tx"));
    // UTF-8 "Ä" and "ä" differ in their second byte; folding it would corrupt other texts.
    EXPECT_FALSE(SameText("\xC3\x84", "\xC3\xA4"));
    EXPECT_FALSE(SameText("\xC4", "\xE4")); // Latin-1 likewise
    EXPECT_LT(CompareText("apple", "Banana"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_LT(CompareText("ab", "ABC"), 0);
    EXPECT_EQ(LowerCase("C:/Dyn\xC4NS"), "c:/dyn\xC4ns");
}

TEST(StringHelpers, WholeNumbers)
{
    const struct {
        const char *text;
        std::optional<int32_t> number;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(ToWholeNumber(c.text), c.number);
    }
}

// What a terminal would act on is escaped byte for byte; letters of UTF-8
// and of 8-bit codes, among them those whose bytes lie in the C1 range
// inside a sequence, stay as they are.
TEST(StringHelpers, TerminalTextEscapesWhatActsOnATerminal)
{
    using namespace std::string_literals;
    const struct {
        const char *Name;
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"C0 controls, LF kept", "a\x1b[2J\tb\nc\x7f"s, "a\\x1b[2J\\x09b\nc\\x7f"},
        {"a NUL in the middle", "a\0b"s, "a\\x00b"},
        {"raw C1 bytes",
         "a\x9b"
         "2J\x9d"
         "0;t\x80"s,
         "a\\x9b2J\\x9d0;t\\x80"},
        {"C1 controls as UTF-8",
         "a\xc2\x9b"
         "2J\xc2\x80\xc2\x9f"s,
         "a\\xc2\\x9b2J\\xc2\\x80\\xc2\\x9f"},
        {"bidi overrides and isolates",
         "\xe2\x80\xae"
         "cba\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9"s,
         "\\xe2\\x80\\xaecba\\xe2\\x80\\xaa\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
        {"letters whose second byte lies in 0x80 to 0x9f", "\xc3\x9b\xc4\x9f\xe2\x80\x94"s,
         "\xc3\x9b\xc4\x9f\xe2\x80\x94"},
        {"neighbours of the bidi controls", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"s,
         "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"Latin-1 letters and U+00A0", "\xe9t\xe9 \xc2\xa0"s, "\xe9t\xe9 \xc2\xa0"},
        {"a sequence cut short before a C1 byte", "\xe2\x80"s, "\xe2\\x80"},
        {"an overlong form of ESC", "\xc0\x9b"s, "\xc0\\x9b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TerminalText(c.Text), c.Shown);
    }
}

TEST(Format, FillsTextsAndNumbers)
{
    EXPECT_EQ(Format("%s='%s'%s", {"A", "b", "  # c"}), "A='b'  # c");
    EXPECT_EQ(Format("%sDOMAIN_%d entry for provider %s not found.", {"PROVIDER_X_", 2, "Ex"}),
              "PROVIDER_X_DOMAIN_2 entry for provider Ex not found.");
    EXPECT_EQ(Format("100%% %d", {-5}), "100% -5");
    EXPECT_EQ(Format("%s", {std::string("a\0b", 3)}), std::string("a\0b", 3));
}

TEST(Format, MismatchedArgumentsRaise)
{
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {1}), EConvertError);
    EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
    EXPECT_THROW(Format("%s", {"one", "two"}), EConvertError);
    EXPECT_THROW(Format("%x", {1}), EConvertError);
    EXPECT_THROW(Format("50%", {}), EConvertError);
}

} // namespace
