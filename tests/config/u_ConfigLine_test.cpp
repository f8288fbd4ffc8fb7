#include "RowNames.h"
#include "TestFiles.h"
#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TParseCase {
    const char *Name; // the row's name
    std::string Text;
    std::string Variable; // the variable's name, "" for a non-variable line
    std::string Value;
    std::string Comment; // for a non-variable line the whole text
};

const TParseCase ParseCases[] = {
    {"switch", "OPT_DYNDNS='yes'", "OPT_DYNDNS", "yes", ""},
    {"blanks around the equals sign and a comment", "DYNDNS_N = '2'   # count", "DYNDNS_N", "2", "   # count"},
    {"quote inside the value", "DYNDNS_USER_1='a'b'", "DYNDNS_USER_1", "a'b", ""},
    {"quote inside the comment", "DYNDNS_N='1' # it's", "DYNDNS_N", "1", " # it's"},
    {"lower-case name", "dyndns_n='1'", "", "", "dyndns_n='1'"},
    {"indented", "  DYNDNS_N='1'", "", "", "  DYNDNS_N='1'"},
    {"text behind the value", "DYNDNS_N='1' 2", "", "", "DYNDNS_N='1' 2"},
    // our own cases
    {"empty value", "A=''", "A", "", ""},
    {"blanks behind the value", "A='x'  ", "A", "x", "  "},
    {"hash right behind the value", "A='x'#", "A", "x", "#"},
    {"tabs and quotes in the comment", "A='x'\t#\tc'd' # e", "A", "x", "\t#\tc'd' # e"},
    {"quotes in value and comment", "A='it's' # it's", "A", "it's", " # it's"},
    {"quote and blank inside the value", "A='x' y' # z", "A", "x' y", " # z"},
    {"value ending in a quote", "A='x''", "A", "x'", ""},
    {"tab and form feed before the value", "A=\t\f'v'", "A", "v", ""},
    {"tab before the equals sign", "A\t=  'v'", "A", "v", ""},
    {"form feed behind the value", "A='v' \f", "A", "v", " \f"},
    {"vertical tab behind the value", "A='v'\v", "", "", "A='v'\v"}, // vertical tab is no white space here
    {"vertical tab before the equals sign", "A\v='v'", "", "", "A\v='v'"},
    {"unclosed value", "A='", "", "", "A='"},
    {"unquoted value", "A=v", "", "", "A=v"},
    {"double quotes", "A=\"v\"", "", "", "A=\"v\""},
    {"hyphen in the name", "A-B='v'", "", "", "A-B='v'"},
    {"no name", "='v'", "", "", "='v'"},
    {"empty line", "", "", "", ""},
    {"commented out", "# OPT_DYNDNS='yes'", "", "", "# OPT_DYNDNS='yes'"},
    {"8-bit value", "_1='\xE4\xC3\xA4'", "_1", "\xE4\xC3\xA4", ""},
    {"NULs in value and comment", std::string("A='a\0b' #\0", 10), "A", std::string("a\0b", 3), std::string(" #\0", 3)},
};

// A failing row is named by its name, not by its bytes.
void PrintTo(const TParseCase &row, std::ostream *out)
{
    *out << row.Name;
}

class ConfigLineParsing : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ConfigLineParsing, ParsesByTheVariableLinePattern)
{
    const TParseCase &c = GetParam();
    const TLineParts parts = TConfigLine::Parse(c.Text);
    EXPECT_EQ(parts.Name, c.Variable);
    EXPECT_EQ(parts.Value, c.Value);
    EXPECT_EQ(parts.Comment, c.Comment);
    // The record read from a file gives the same parts back from its written form.
    TScratchDir dir;
    TNorrikConfig config;
    config.LoadFile(dir.Write("dyndns.txt", c.Text + "\n"));
    ASSERT_EQ(config.LineCount(), 1);
    const TConfigLine &line = *config.LineAt(0);
    EXPECT_EQ(line.Name(), c.Variable);
    EXPECT_EQ(line.Value(), c.Value);
    EXPECT_EQ(line.Comment(), c.Comment);
    EXPECT_EQ(line.IsComment(), c.Variable.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigLineParsing, ::testing::ValuesIn(ParseCases), TRowNames());

TEST(TConfigLine, LongLinesParseWithoutRecursion)
{
    // Many quotes each followed by text: the scanner must stay linear.
    std::string text = "A='";
    for (int i = 0; i < 200000; ++i)
        text += "' x ";
    text += "' # end";
    const TLineParts parts = TConfigLine::Parse(text);
    EXPECT_EQ(parts.Name, "A");
    EXPECT_EQ(parts.Comment, " # end");
    EXPECT_EQ(parts.Value.size(), text.size() - 3 - 7);
}

TEST(TConfigLine, KnowsItsPackage)
{
    TScratchDir dir;
    TNorrikConfig config;
    config.LoadFile(dir.Write("dyndns.txt", "OPT_DYNDNS='yes'\n"
                                            "OPT_='x'\n"
                                            "OPT_DYN='no'\n"
                                            "OPT_DYNDNS_N='no'\n"
                                            "DYNDNS_N='1'\n"
                                            "# DYNDNS_X='1'\n"));
    EXPECT_EQ(config.FindLine("OPT_DYNDNS")->Package(), "DYNDNS");
    EXPECT_EQ(config.FindLine("OPT_")->Package(), "");
    // Neither DYN nor DYNDNS_N with a "_" behind it begins the name.
    EXPECT_EQ(config.FindLine("DYNDNS_N")->Package(), "DYNDNS");
    EXPECT_EQ(config.LineAt(5)->Package(), "");
}

// The shell takes such a line for an assignment, and an unclosed quote for
// one that goes on over the lines behind it.
TEST(TConfigLine, NamesALineThatBeginsLikeAVariableButIsNone)
{
    const std::pair<const char *, const char *> cases[] = {
        {"DYNDNS_HOST_1='my router", "DYNDNS_HOST_1"},
        {"A=v", "A"},
        {"A = \"v\"", "A"},
        {"DYNDNS_N='1' 2", "DYNDNS_N"},
        {"A=", "A"},
        {"A='v'", ""}, // a variable
        {"A = 'v' # c", ""},
        {"a='v", ""}, // no name of the format
        {"  A='v", ""},
        {"A-B='v", ""},
        {"A\v='v", ""},
        {"# A='v", ""},
        {"", ""},
    };
    for (const auto &[text, name] : cases)
        EXPECT_EQ(TConfigLine::NameOfBrokenVariable(text), name) << text;
}

TEST(TConfigLine, TellsWhichVariablesReadBack)
{
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "x' y", "\t# c"));
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "it's", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "x' #y", ""));
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "x' ", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "x'\t\t#y", "\t# c"));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "a\nb", ""));
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "a\rb", "\r# c\rd"));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "v", " # c\r")); // read as the line end
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "v", "x"));      // a comment must start with white space or "#"
    EXPECT_FALSE(TConfigLine::ReadsBackAs("a", "v", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("", "v", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A B", "v", ""));
}

} // namespace
