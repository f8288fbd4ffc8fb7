#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

namespace {

struct TParseCase {
    std::string text;
    std::string name;
    std::string value;
    std::string comment; // for a non-variable line the whole text
};

TEST(TConfigLine, ParsesByTheVariableLinePattern)
{
    const TParseCase cases[] = {
        {"OPT_DYNDNS='yes'", "OPT_DYNDNS", "yes", ""},
        {"DYNDNS_N = '2'   # count", "DYNDNS_N", "2", "   # count"},
        {"DYNDNS_USER_1='a'b'", "DYNDNS_USER_1", "a'b", ""},
        {"DYNDNS_N='1' # it's", "DYNDNS_N", "1", " # it's"},
        {"dyndns_n='1'", "", "", "dyndns_n='1'"},
        {"  DYNDNS_N='1'", "", "", "  DYNDNS_N='1'"},
        {"DYNDNS_N='1' 2", "", "", "DYNDNS_N='1' 2"},
        // our own cases
        {"A=''", "A", "", ""},
        {"A='x'  ", "A", "x", "  "},
        {"A='x'#", "A", "x", "#"},
        {"A='x'\t#\tc'd' # e", "A", "x", "\t#\tc'd' # e"},
        {"A='it's' # it's", "A", "it's", " # it's"},
        {"A='x' y' # z", "A", "x' y", " # z"},
        {"A='x''", "A", "x'", ""},
        {"A=\t\f'v'", "A", "v", ""},
        {"A\t=  'v'", "A", "v", ""},
        {"A='v' \f", "A", "v", " \f"},
        {"A='v'\v", "", "", "A='v'\v"},          // vertical tab is no white space here
        {"A\v='v'", "", "", "A\v='v'"},
        {"A='", "", "", "A='"},
        {"A=v", "", "", "A=v"},
        {"A=\"v\"", "", "", "A=\"v\""},
        {"A-B='v'", "", "", "A-B='v'"},
        {"='v'", "", "", "='v'"},
        {"", "", "", ""},
        {"# OPT_DYNDNS='yes'", "", "", "# OPT_DYNDNS='yes'"},
        {"_1='\xE4\xC3\xA4'", "_1", "\xE4\xC3\xA4", ""},
        {std::string("A='a\0b' #\0", 10), "A", std::string("a\0b", 3), std::string(" #\0", 3)},
    };
    for (const TParseCase &c : cases) {
        const TConfigLine line(0, nullptr, c.text);
        EXPECT_EQ(line.Name(), c.name) << c.text;
        EXPECT_EQ(line.Value(), c.value) << c.text;
        EXPECT_EQ(line.Comment(), c.comment) << c.text;
        EXPECT_EQ(line.IsComment(), c.name.empty()) << c.text;
        EXPECT_EQ(line.Package(), "");
    }
}

TEST(TConfigLine, LongLinesParseWithoutRecursion)
{
    // Many quotes each followed by text: the scanner must stay linear.
    std::string text = "A='";
    for (int i = 0; i < 200000; ++i)
        text += "' x ";
    text += "' # end";
    const TConfigLine line(0, nullptr, text);
    EXPECT_EQ(line.Name(), "A");
    EXPECT_EQ(line.Comment(), " # end");
    EXPECT_EQ(line.Value().size(), text.size() - 3 - 7);
}

TEST(TConfigLine, KnowsItsPackage)
{
    TConfigLine optSwitch(0, nullptr, "OPT_DYNDNS='yes'");
    EXPECT_TRUE(optSwitch.IsOptSwitch());
    EXPECT_EQ(optSwitch.Package(), "DYNDNS");
    TConfigLine bare(0, nullptr, "OPT_='x'");
    EXPECT_TRUE(bare.IsOptSwitch());
    EXPECT_EQ(bare.Package(), "");

    TConfigLine variable(0, nullptr, "DYNDNS_N='1'");
    EXPECT_FALSE(variable.IsOptSwitch());
    std::string package = "stale";
    EXPECT_FALSE(variable.GetPackage(package));
    EXPECT_EQ(package, "");
    variable.MatchPackage("DYN");
    variable.MatchPackage("dyndns");
    variable.MatchPackage("DYNDNS_N");
    EXPECT_EQ(variable.Package(), "");
    variable.MatchPackage("DYNDNS");
    EXPECT_TRUE(variable.GetPackage(package));
    EXPECT_EQ(package, "DYNDNS");
}

TEST(TConfigLine, TellsWhichVariablesReadBack)
{
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "x' y", "\t# c"));
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "it's", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "x' #y", ""));
    EXPECT_TRUE(TConfigLine::ReadsBackAs("A", "x' ", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "x'\t\t#y", "\t# c"));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "a\nb", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "a\rb", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A", "v", "x"));    // a comment must start with white space or "#"
    EXPECT_FALSE(TConfigLine::ReadsBackAs("a", "v", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("", "v", ""));
    EXPECT_FALSE(TConfigLine::ReadsBackAs("A B", "v", ""));
}

} // namespace
