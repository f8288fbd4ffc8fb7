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
