#include "RowNames.h"
#include "TestFiles.h"
#include "u_BwException.h"
#include "u_BwStreamUtils.h"
#include "u_NorrikConfig.h"
#include "u_UserNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class NorrikConfig : public ::testing::Test {
protected:
    // Loads the bytes as a file of the set and returns its path.
    std::string Load(const std::string &bytes, const std::string &name = "dyndns.txt")
    {
        const std::string path = Dir.Write(name, bytes);
        Config.LoadFile(path);
        return path;
    }
    // The variable must be in the set: FindLine returns null for an unknown name, and this follows
    // the pointer unchecked.
    TConfigFile *FileOf(const std::string &variable) { return Config.FindLine(variable)->File(); }
    // The save covers the whole set; the path just chooses which file is read back.
    std::string SavedAs(const std::string &path)
    {
        Config.SaveFile("");
        return ReadBytes(path);
    }

    TScratchDir Dir;
    TNorrikConfig Config;
};

TEST_F(NorrikConfig, WritesLinesBackAsTheyWereRead)
{
    const std::string path = Load("# header\n"
                                  "DYNDNS_N = '2'   # count\n"
                                  "  DYNDNS_N='1'\n"
                                  "dyndns_n='1'\n"
                                  "A='x'  \n"
                                  "\n"
                                  "mid\rline\n"
                                  "last without end");
    EXPECT_EQ(SavedAs(path), "# header\n"
                             "DYNDNS_N='2'   # count\n"
                             "  DYNDNS_N='1'\n"
                             "dyndns_n='1'\n"
                             "A='x'  \n"
                             "\n"
                             "mid\rline\n"
                             "last without end\n");
    EXPECT_EQ(Config.LineCount(), 8);
}

TEST_F(NorrikConfig, AnEmptyFileStaysEmpty)
{
    const std::string path = Load("");
    EXPECT_EQ(Config.LineCount(), 0);
    EXPECT_EQ(SavedAs(path), "");
}

TEST_F(NorrikConfig, AFileWithCarriageReturnsOnlyKeepsItsLines)
{
    const std::string path = Load("OPT_DYNDNS='yes'\rDYNDNS_N='1'\r# note\r");
    ASSERT_EQ(Config.LineCount(), 3);
    Config.SetValue(FileOf("DYNDNS_N"), "DYNDNS_N", "2", "");
    // Carriage returns alone separate lines on reading but are not used for writing; such a file
    // is saved with CR LF.
    EXPECT_EQ(SavedAs(path), "OPT_DYNDNS='yes'\r\nDYNDNS_N='2'\r\n# note\r\n");
}

// Each file is written with the line end of its own first line, so that a
// save changes no line it was not asked to change.
struct TLineEndCase {
    const char *Name;
    const char *Read;
    const char *Written;
};
const TLineEndCase LineEndCases[] = {
    {"LF", "A='1'\nB='2'\n", "A='1'\nB='2'\n"},
    {"CR LF", "A='1'\r\nB='2'\r\n", "A='1'\r\nB='2'\r\n"},
    {"CR LF first, then LF", "A='1'\r\nB='2'\n", "A='1'\r\nB='2'\r\n"},
    {"LF first, then CR LF", "A='1'\nB='2'\r\n", "A='1'\nB='2'\r\n"},
    {"no line end", "A='1'", "A='1'\r\n"},
    {"CRs alone", "A='1'\rB='2'\r", "A='1'\r\nB='2'\r\n"},
    {"one empty line", "\n", "\n"},
    {"empty lines of both ends", "A='1'\r\n\r\nB='2'\r\n\n\nC = '3'\r\n", "A='1'\r\n\r\nB='2'\r\n\r\n\r\nC='3'\r\n"},
    {"empty LF lines first", "\n\nA='1'\r\n\nB='2'", "\n\nA='1'\r\n\nB='2'\n"},
    // A line that is not changed keeps its CRs, also where white space
    // around its "=" is dropped; a CR LF file gives a bare LF its CR.
    {"lines of nothing but CRs", "A='1'\n\r\r\n\r\nB\r='2'\r\r\n", "A='1'\n\r\r\n\r\nB='2'\r\r\n"},
    {"CRs of a rewritten line", "X='0'\nA = '1'\r\nB='2'\r\n", "X='0'\nA='1'\r\nB='2'\r\n"},
    {"CRs of a rewritten line in a CR LF file", "A = '1'\r\r\nB='2'\n", "A='1'\r\r\nB='2'\r\n"},
    {"CRs before a CR LF", "A='1'\r\n# c\r\r\n\r\r\n", "A='1'\r\n# c\r\r\n\r\r\n"},
};
void PrintTo(const TLineEndCase &row, std::ostream *out)
{
    *out << row.Name;
}

class NorrikConfigLineEnds : public ::testing::TestWithParam<TLineEndCase> {};

TEST_P(NorrikConfigLineEnds, EachFileKeepsTheLineEndOfItsFirstLine)
{
    const TLineEndCase &c = GetParam();
    TScratchDir dir;
    TNorrikConfig config;
    // This file is loaded first and ends its lines with LF, so a line end kept for the whole set
    // instead of for each file would show in one of the two results.
    const std::string lf = dir.Write("lf.txt", "X='unix'\n");
    const std::string path = dir.Write("case.txt", c.Read);
    config.LoadFile(lf);
    config.LoadFile(path);
    config.SaveFile("");
    EXPECT_EQ(ReadBytes(path), c.Written) << c.Read;
    EXPECT_EQ(ReadBytes(lf), "X='unix'\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, NorrikConfigLineEnds, ::testing::ValuesIn(LineEndCases), TRowNames());

// A CR inside a line is the line's own: in a value, a comment or a line that
// is no variable it is read, and written back, as it stands; only the CRs at
// a line's end belong to the line end.
TEST_F(NorrikConfig, ACarriageReturnInsideALineIsPartOfIt)
{
    const std::string text = "OPT_DYNDNS='yes'\n"
                             "# a lone\rCR\n"
                             "DYNDNS_PASSWORD_1='pass\rword' # note\rhere\r\r\n"
                             "DYNDNS_N='1'\n"
                             "DYNDNS_HOST_1='h'\n";
    const std::string path = Load(text);
    EXPECT_EQ(Config.FindLine("DYNDNS_PASSWORD_1")->Value(), "pass\rword");
    EXPECT_EQ(Config.FindLine("DYNDNS_PASSWORD_1")->Comment(), " # note\rhere");
    Config.SetValue(FileOf("DYNDNS_N"), "DYNDNS_N", "2", "");
    Config.SetValue(FileOf("DYNDNS_N"), "DYNDNS_HOST_1", "a\rb", "");
    EXPECT_EQ(SavedAs(path), "OPT_DYNDNS='yes'\n"
                             "# a lone\rCR\n"
                             "DYNDNS_PASSWORD_1='pass\rword' # note\rhere\r\r\n"
                             "DYNDNS_N='2'\n"
                             "DYNDNS_HOST_1='a\rb'\n");
    TNorrikConfig again;
    again.LoadFile(path);
    EXPECT_EQ(again.FindLine("DYNDNS_HOST_1")->Value(), "a\rb");
}

// Notepad begins a UTF-8 file with a byte-order mark, which the router's
// shell reads as part of the first line: no line holds it, and a save drops
// it, once, and says so. In a Latin-1 file the same bytes are letters.
TEST_F(NorrikConfig, AByteOrderMarkIsNoPartOfTheFirstLineAndASaveDropsIt)
{
    const struct {
        const char *Name;
        std::string Read;
        bool Mark;
        std::string Written;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBFOPT_DYNDNS='yes'\r\nB='\xC3\xBC'\r\n", true, "OPT_DYNDNS='no'\r\nB='\xC3\xBC'\r\n"},
        {"the mark alone", "\xEF\xBB\xBF", true, ""},
        {"the mark and an empty line", "\xEF\xBB\xBF\n", true, "\n"},
        {"two marks, as an editor leaves them", "\xEF\xBB\xBF\xEF\xBB\xBFOPT_DYNDNS='yes'\n", true,
         "OPT_DYNDNS='no'\n"},
        {"Latin-1", "\xEF\xBB\xBFOPT_DYNDNS='yes'\nB='\xFC'\n", false, "\xEF\xBB\xBFOPT_DYNDNS='yes'\nB='\xFC'\n"},
        {"a mark behind the start", "OPT_DYNDNS='yes'\n\xEF\xBB\xBF# c\n", false, "OPT_DYNDNS='no'\n\xEF\xBB\xBF# c\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TNorrikConfig config;
        const std::string path = Dir.Write("mark.txt", c.Read);
        config.LoadFile(path);
        const TConfigFile &file = *config.Files().At(0);
        EXPECT_EQ(file.StartsWithByteOrderMark(), c.Mark);
        if (const TConfigLine *line = config.FindLine("OPT_DYNDNS"))
            config.SetValue(line->File(), "OPT_DYNDNS", "no", "");
        EXPECT_EQ(config.LineCount(), std::count(c.Written.begin(), c.Written.end(), '\n'));
        config.SaveFile("");
        EXPECT_EQ(ReadBytes(path), c.Written);
        EXPECT_EQ(file.LastSaveNotes().ByteOrderMarkDropped, c.Mark);
        EXPECT_FALSE(file.StartsWithByteOrderMark());
        config.SaveFile("");
        EXPECT_FALSE(file.LastSaveNotes().ByteOrderMarkDropped) << "told once";
    }
}

// The encoding is the file's, decided by its bytes when it is read: an ASCII
// file that an edit gives UTF-8 reads as UTF-8 afterwards, a Latin-1 file
// stays Latin-1.
TEST_F(NorrikConfig, EachFileHasTheEncodingOfItsBytes)
{
    const struct {
        const char *Name;
        std::string Read;
        TTextEncoding Encoding;
        std::string Value; // set, then the file read again
        TTextEncoding Again;
    } cases[] = {
        {"ASCII", "A='x'\n", TTextEncoding::Utf8, "j\xC3\xBCrgen", TTextEncoding::Utf8},
        {"UTF-8", "A='\xC3\xBC'\n", TTextEncoding::Utf8, "\xE2\x82\xAC", TTextEncoding::Utf8},
        {"Latin-1", "# caf\xE9\nA='x'\n", TTextEncoding::Latin1, "j\xFCrgen", TTextEncoding::Latin1},
        {"mixed", "# caf\xE9\nA='\xC3\xBC'\n", TTextEncoding::Latin1, "x", TTextEncoding::Latin1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TNorrikConfig config;
        const std::string path = Dir.Write(std::string(c.Name) + ".txt", c.Read);
        config.LoadFile(path);
        EXPECT_EQ(config.Files().At(0)->Encoding(), c.Encoding);
        config.SetValue(config.Files().At(0), "A", c.Value, "");
        config.SaveFile("");
        TNorrikConfig again;
        again.LoadFile(path);
        EXPECT_EQ(again.Files().At(0)->Encoding(), c.Again);
        EXPECT_EQ(again.FindLine("A")->Value(), c.Value);
    }
}

TEST_F(NorrikConfig, FindsVariablesByExactName)
{
    // A lower-case name or a leading blank keeps a line from being found as a variable, though it
    // stays in the file. Of two lines with the same name the first is found; its Index 2 counts
    // from 0 and includes the two lines before it.
    Load("dyndns_n='1'\n  DYNDNS_N='2'\nDYNDNS_X='first'\nDYNDNS_X='second'\n");
    EXPECT_EQ(Config.FindLine("dyndns_n"), nullptr);
    EXPECT_EQ(Config.FindLine("DYNDNS_N"), nullptr);
    ASSERT_NE(Config.FindLine("DYNDNS_X"), nullptr);
    EXPECT_EQ(Config.FindLine("DYNDNS_X")->Value(), "first");
    EXPECT_EQ(Config.FindLine("DYNDNS_X")->Index(), 2);
}

// A line keeps its name's length beside it, up to what a byte holds; a
// longer name is found by its text. Read, changed and added lines alike.
TEST_F(NorrikConfig, NamesOfAnyLengthKeepTheirValues)
{
    const std::vector<size_t> lengths = {1, 254, 255, 300};
    std::string text;
    for (const size_t length : lengths)
        text += std::string(length, 'N') + "='v" + std::to_string(length) + "'  # c\n";
    const std::string path = Load(text);
    TConfigFile *file = Config.Files().At(0);
    for (const size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string name(length, 'N');
        const TConfigLine *line = Config.FindLine(name);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Name(), name);
        EXPECT_EQ(line->Value(), "v" + std::to_string(length));
        EXPECT_EQ(line->Comment(), "  # c");
        EXPECT_EQ(Config.SetValue(file, name, "changed", "")->Value(), "changed");
        const std::string added(length, 'A');
        EXPECT_EQ(Config.SetValue(file, added, "new", "")->Name(), added);
        EXPECT_EQ(Config.FindLine(added)->Value(), "new");
    }
    EXPECT_EQ(SavedAs(path).find("NNN='v"), std::string::npos);
}

TEST_F(NorrikConfig, SetValueChangesTheFirstOccurrenceAndKeepsItsComment)
{
    const std::string path = Load("A='1'  # old comment\nA='2'\nlower='3'\n");
    // The line already has a comment, so the one passed here is not used.
    TConfigLine *line = Config.SetValue(FileOf("A"), "A", "9", "\t# new comment");
    EXPECT_EQ(line->Index(), 0);
    // B is not in the set yet, so it is added, and without a package it goes to the end. An empty
    // value is allowed and written as ''.
    Config.SetValue(FileOf("A"), "B", "", "");
    EXPECT_EQ(SavedAs(path), "A='9'  # old comment\nA='2'\nlower='3'\nB=''\n");
}

TEST_F(NorrikConfig, ValueWithQuoteAndHashIsRefusedAndChangesNothing)
{
    const std::string path = Load("OPT_DYNDNS='yes'\nDYNDNS_PASSWORD_1='old'\n");
    TConfigFile *file = FileOf("OPT_DYNDNS");
    const struct {
        std::string name, value, comment;
    } refused[] = {
        {"DYNDNS_PASSWORD_1", "pa' #ss", ""}, // existing variable
        {"DYNDNS_PASSWORD_1", "two\nlines", ""},
        {"DYNDNS_PASSWORD_2", "se'  # cret", ""}, // new variable
        {"DYNDNS_PASSWORD_2", "s3cr3t", " # ends in\r"},
        {"DYNDNS_PASSWORD_2", "s3cr3t", "no hash"},
        {"dyndns_lower", "s3cr3t", ""},
        {"DYNDNS-DASH", "s3cr3t", ""},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(::testing::PrintToString(c.name + "='" + c.value + "'" + c.comment));
        try {
            Config.SetValue(file, c.name, c.value, c.comment);
            ADD_FAILURE() << c.name << " was stored";
        } catch (const EInvalidVariable &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
            EXPECT_EQ(message.find(c.value), std::string::npos) << "the message shows the value: " << message;
        }
    }
    EXPECT_THROW(Config.AddLine(file, "DYNDNS_Q", "a' # b", ""), EInvalidVariable);
    EXPECT_EQ(Config.LineCount(), 2);
    EXPECT_EQ(SavedAs(path), "OPT_DYNDNS='yes'\nDYNDNS_PASSWORD_1='old'\n");
}

TEST_F(NorrikConfig, StorableOddValuesReadBackUnchanged)
{
    const std::string path = Load("OPT_DYNDNS='yes'\n");
    TConfigFile *file = FileOf("OPT_DYNDNS");
    // A quote and a hash may both occur as long as something other than blanks stands between
    // them, as the y does in x' y # z. The zero byte needs the explicit length 3.
    const std::string values[] = {"it's", "a' b", "'", "''", "#", "x' y # z", std::string("n\0l", 3), "\xE4\xFF", ""};
    for (size_t i = 0; i < std::size(values); ++i)
        Config.SetValue(file, "DYNDNS_V_" + std::to_string(i), values[i], "\t# v");
    Config.SaveFile("");
    // A fresh set reads the bytes from disk, so the check covers both writing and parsing and not
    // what the first set still holds in memory.
    TNorrikConfig reread;
    reread.LoadFile(path);
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(::testing::PrintToString(values[i]));
        const TConfigLine *line = reread.FindLine("DYNDNS_V_" + std::to_string(i));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Value(), values[i]);
        // The comment must stay apart from the value even where the value ends in a quote: a lone
        // ' is written as ''' followed by the tab and the hash.
        EXPECT_EQ(line->Comment(), "\t# v");
    }
}

// The names in Added are inserted one after another into File, each with the value v, and Expected
// is the saved result.
struct TPlacementCase {
    const char *Name;
    std::string File;
    std::vector<std::string> Added;
    std::string Expected;
};
// A new variable goes behind the last variable of its package in the block that starts at the
// package's switch. Comments, empty lines and lines of no package are passed over; a line of
// another package ends the block. In the fourth row the block reaches from the switch over
// DYNDNS_N, FREE and the empty line to OTHER_X, so the new line follows DYNDNS_N at index 3, and
// DYNDNS_LATE behind OTHER_X no longer counts.
const TPlacementCase PlacementCases[] = {
    {"behind the package's last variable",
     "OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_SAVE_OUTPUT='yes'\nOPT_OTHER='no'\n",
     {"DYNDNS_SCRIPT"},
     "OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_SAVE_OUTPUT='yes'\nDYNDNS_SCRIPT='v'\nOPT_OTHER='no'\n"},
    {"the line right behind the switch counts too",
     "OPT_DYNDNS='yes'\nDYNDNS_N='1'\n",
     {"DYNDNS_SCRIPT"},
     "OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_SCRIPT='v'\n"},
    {"added one after another, in that order",
     "OPT_DYNDNS='yes'\nOPT_OTHER='no'\n",
     {"DYNDNS_A", "DYNDNS_B", "DYNDNS_C"},
     "OPT_DYNDNS='yes'\nDYNDNS_A='v'\nDYNDNS_B='v'\nDYNDNS_C='v'\nOPT_OTHER='no'\n"},
    {"comments and lines of no package are passed over",
     "OPT_DYNDNS='yes'\n# c\nDYNDNS_N='1'\nFREE='x'\n\nOTHER_X='1'\nDYNDNS_LATE='1'\nOPT_OTHER='no'\n",
     {"DYNDNS_SCRIPT"},
     "OPT_DYNDNS='yes'\n# "
     "c\nDYNDNS_N='1'\nDYNDNS_SCRIPT='v'\nFREE='x'\n\nOTHER_X='1'\nDYNDNS_LATE='1'\nOPT_OTHER='no'\n"},
    {"another package's variable ends the block",
     "OPT_OTHER='yes'\nOPT_DYNDNS='yes'\nOTHER_X='1'\nDYNDNS_N='1'\n",
     {"DYNDNS_SCRIPT", "OTHER_Y"},
     "OPT_OTHER='yes'\nOTHER_Y='v'\nOPT_DYNDNS='yes'\nDYNDNS_SCRIPT='v'\nOTHER_X='1'\nDYNDNS_N='1'\n"},
    {"no switch, or no package: the end",
     "# only\nOPT_DYNDNS='yes'\n# tail\n",
     {"NOPKG_X", "FREE", "DYNDNS_A"},
     "# only\nOPT_DYNDNS='yes'\nDYNDNS_A='v'\n# tail\nNOPKG_X='v'\nFREE='v'\n"},
    {"the last switch entry that matches wins",
     "OPT_DYNDNS='yes'\nOPT_DYNDNS_EXTRA='yes'\nDYNDNS_EXTRA_X='1'\nEND='1'\n",
     {"DYNDNS_EXTRA_Y", "DYNDNS_Z"},
     "OPT_DYNDNS='yes'\nDYNDNS_Z='v'\nOPT_DYNDNS_EXTRA='yes'\nDYNDNS_EXTRA_X='1'\nDYNDNS_EXTRA_Y='v'\nEND='1'\n"},
};
void PrintTo(const TPlacementCase &row, std::ostream *out)
{
    *out << row.Name;
}

class NorrikConfigPlacement : public ::testing::TestWithParam<TPlacementCase> {};

TEST_P(NorrikConfigPlacement, NewVariablesLandBehindTheirPackage)
{
    const TPlacementCase &c = GetParam();
    TScratchDir dir;
    const std::string path = dir.Write("case.txt", c.File);
    TNorrikConfig config;
    config.LoadFile(path);
    for (const std::string &name : c.Added)
        config.AddLine(config.LineAt(0)->File(), name, "v", "");
    // An insertion shifts the lines behind it, so their stored indexes have to be corrected too.
    for (int32_t place = 0; place < config.LineCount(); ++place)
        EXPECT_EQ(config.LineAt(place)->Index(), place);
    config.SaveFile("");
    EXPECT_EQ(ReadBytes(path), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NorrikConfigPlacement, ::testing::ValuesIn(PlacementCases), TRowNames());

// The package of a new name, found the slow way: the last switch's whose
// name and "_" begin it.
std::string ReferencePackage(const TNorrikConfig &config, const std::string &name)
{
    std::string package;
    for (const TPackageEntry &entry : config.Packages())
        if (name.size() > entry.Name.size() && name.starts_with(entry.Name) && name[entry.Name.size()] == '_')
            package = entry.Name;
    return package;
}

// The placement rule, done the slow way, to check AddLine's bookkeeping against.
int32_t ReferencePlace(const TNorrikConfig &config, const std::string &package)
{
    // Without a package, or without a loaded switch for it, the place is the end of the whole set,
    // even if the line belongs to a file that is not the last.
    const TConfigLine *optSwitch = package.empty() ? nullptr : config.FindLine("OPT_" + package);
    if (optSwitch == nullptr)
        return config.LineCount();
    int32_t target = optSwitch->Index() + 1;
    // The target moves only past the package's own variables, so lines passed over behind the last
    // of them stay behind the new line. For package A in the text of the next test the scan sees
    // A_1 at 1, the comment at 2 and OPT_B at 3, where it stops with target 2.
    for (int32_t place = optSwitch->Index() + 1; place < config.LineCount(); ++place) {
        const TConfigLine *line = config.LineAt(place);
        if (line->IsComment() || line->Package().empty())
            continue;
        if (line->Package() != package)
            break;
        target = place + 1;
    }
    return target;
}

TEST_F(NorrikConfig, AddLineAgreesWithAFreshScanAfterEveryInsertion)
{
    Load("OPT_A='yes'\nA_1='1'\n# c\nOPT_B='yes'\nB_1='1'\nOPT_A_B='no'\nA_B_1='1'\nX='1'\nOPT_C='no'\n");
    Load("# second file\nA_2='1'\nC_9='1'\n", "second.txt");
    std::mt19937 random(7);
    const std::vector<std::string> prefixes = {"A_", "B_", "A_B_", "C_", "D_", "FREE", "OPT_D"};
    TConfigFile *file = Config.LineAt(0)->File();
    for (int i = 0; i < 400; ++i) {
        const std::string name = prefixes[random() % prefixes.size()] + "N" + std::to_string(i);
        const int32_t expected = ReferencePlace(Config, ReferencePackage(Config, name));
        const TConfigLine *added = Config.AddLine(file, name, "v", "");
        ASSERT_EQ(added->Index(), expected) << name;
        ASSERT_EQ(Config.LineAt(expected), added);
        ASSERT_EQ(Config.FindLine(name), added);
    }
    for (int32_t place = 0; place < Config.LineCount(); ++place)
        ASSERT_EQ(Config.LineAt(place)->Index(), place);
}

// Setting many values at once must give exactly what setting them one after
// another gives, added lines in the same places.
TEST(NorrikConfigSets, SetValuesEqualsSettingEachInTurn)
{
    const std::string text =
        "OPT_A='yes'\nA_1='1'\n# c\nOPT_B='yes'\nB_1='1'\nOPT_A_B='no'\nA_B_1='1'\nX='1'\nOPT_C='no'\n";
    std::mt19937 random(11);
    const std::vector<std::string> prefixes = {"A_", "B_", "A_B_", "C_", "D_", "FREE", "X", "OPT_D"};
    for (int round = 0; round < 50; ++round) {
        // The 40 names are drawn from 240 and may repeat, and A_1, B_1 and A_B_1 are in the text
        // already. A batch can therefore mix changed lines, new lines and a second value for a
        // name that the same batch has just added.
        std::vector<TVariableValue> values;
        for (int i = 0; i < 40; ++i)
            values.push_back({prefixes[random() % prefixes.size()] + std::to_string(random() % 30),
                              "v" + std::to_string(i), "\t# c" + std::to_string(i)});
        TScratchDir dir;
        TNorrikConfig inTurn;
        inTurn.LoadFile(dir.Write("a.txt", text));
        TNorrikConfig atOnce;
        atOnce.LoadFile(dir.Write("b.txt", text));
        for (const TVariableValue &v : values)
            inTurn.SetValue(inTurn.LineAt(0)->File(), v.Name, v.Value, v.Comment);
        atOnce.SetValues(atOnce.LineAt(0)->File(), values);
        // The counts are compared first because the loop below asks both sets for the same places.
        ASSERT_EQ(atOnce.LineCount(), inTurn.LineCount());
        for (int32_t place = 0; place < atOnce.LineCount(); ++place) {
            ASSERT_EQ(atOnce.LineAt(place)->WrittenForm(), inTurn.LineAt(place)->WrittenForm()) << round;
            ASSERT_EQ(atOnce.LineAt(place)->Index(), place);
            ASSERT_EQ(atOnce.LineAt(place)->Package(), inTurn.LineAt(place)->Package());
        }
        for (const TVariableValue &v : values)
            ASSERT_EQ(atOnce.FindLine(v.Name)->Index(), inTurn.FindLine(v.Name)->Index());
        // What comes later is placed as after single insertions.
        atOnce.AddLine(atOnce.LineAt(0)->File(), "A_LATER", "v", "");
        inTurn.AddLine(inTurn.LineAt(0)->File(), "A_LATER", "v", "");
        ASSERT_EQ(atOnce.FindLine("A_LATER")->Index(), inTurn.FindLine("A_LATER")->Index());
    }
}

// Files of thousands of lines, with lines added to both and one changed in
// the middle: every line knows its place, and each file is written as its
// lines now stand.
TEST(NorrikConfigLarge, LinesKeepTheirPlacesAcrossManyLinesAndFiles)
{
    // The first file has 5002 lines: OPT_A at 0, A_0 to A_4999 at 1 to 5000, and OPT_B at 5001.
    // The second has 6000, a comment before each variable.
    std::string first = "OPT_A='yes'\n";
    for (int i = 0; i < 5000; ++i)
        first += "A_" + std::to_string(i) + "='" + std::to_string(i) + "'\n";
    const std::string tail = "OPT_B='no'\n";
    std::string second;
    for (int i = 0; i < 3000; ++i)
        second += "# note " + std::to_string(i) + "\nB_" + std::to_string(i) + "='x'\n";
    TScratchDir dir;
    const std::string firstPath = dir.Write("a.txt", first + tail);
    const std::string secondPath = dir.Write("b.txt", second);
    TNorrikConfig config;
    config.LoadFile(firstPath);
    config.LoadFile(secondPath);
    TConfigFile *a = config.FindLine("OPT_A")->File();
    TConfigFile *b = config.FindLine("B_0")->File();
    std::vector<TVariableValue> values{{"A_2500", "changed", ""}};
    for (int i = 0; i < 3000; ++i)
        values.push_back({"A_NEW_" + std::to_string(i), "n", ""});
    config.SetValues(a, values);
    for (int i = 0; i < 2500; ++i)
        config.AddLine(b, "B_NEW_" + std::to_string(i), "m", "");
    ASSERT_EQ(config.LineCount(), 5002 + 6000 + 3000 + 2500);
    for (int32_t place = 0; place < config.LineCount(); ++place)
        ASSERT_EQ(config.LineAt(place)->Index(), place);
    // A_4999 stands at 5000, so the new lines take 5001 to 8000, in front of OPT_B, and A_NEW_2999
    // is the last of them.
    EXPECT_EQ(config.FindLine("A_NEW_2999")->Index(), 5000 + 3000);
    // OPT_B is in the first file and its variables are in the second, so the block crosses the
    // boundary and ends at B_2999, the last line of the set. 14,000 lines precede the first new
    // one.
    EXPECT_EQ(config.FindLine("B_NEW_0")->Index(), 5002 + 3000 + 6000);
    config.SaveFile("");
    std::string expectedFirst = first;
    // A_2500='2500' has 13 characters. The quotes in the search text keep it from matching a
    // longer value or name.
    expectedFirst.replace(expectedFirst.find("A_2500='2500'"), 13, "A_2500='changed'");
    for (int i = 0; i < 3000; ++i)
        expectedFirst += "A_NEW_" + std::to_string(i) + "='n'\n";
    std::string expectedSecond = second;
    for (int i = 0; i < 2500; ++i)
        expectedSecond += "B_NEW_" + std::to_string(i) + "='m'\n";
    // The added A lines lie between A_4999 and the OPT_B line, which is why the tail was kept
    // apart.
    EXPECT_EQ(ReadBytes(firstPath), expectedFirst + tail);
    EXPECT_EQ(ReadBytes(secondPath), expectedSecond);
}

TEST_F(NorrikConfig, SetValuesChangesNothingWhenOneValueIsRefused)
{
    const std::string path = Load("OPT_A='yes'\nA_1='1'\n");
    // The refused value comes last, so both good ones, a change and an addition, would have been
    // stored if values were checked one at a time while storing.
    const std::vector<TVariableValue> values = {{"A_1", "2", ""}, {"A_2", "new", ""}, {"A_3", "x' #y", ""}};
    EXPECT_THROW(Config.SetValues(FileOf("A_1"), values), EInvalidVariable);
    EXPECT_EQ(Config.LineCount(), 2);
    EXPECT_EQ(Config.FindLine("A_1")->Value(), "1");
    EXPECT_EQ(Config.FindLine("A_2"), nullptr);
}

TEST_F(NorrikConfig, SwitchesClaimVariablesOfEveryLoadedFile)
{
    Load("DYNDNS_N='1'\nOTHER_X='1'\n", "a.txt");
    // A variable has no package until a switch for it is loaded.
    EXPECT_EQ(Config.FindLine("DYNDNS_N")->Package(), "");
    Load("OPT_DYNDNS='yes'\n", "b.txt");
    Load("OPT_OTHER='no'\nDYNDNS_X='1'\n", "c.txt");
    // The switch in b.txt claims variables of the file loaded before it as well as of the one
    // loaded after it, so each load has to match old lines against new switches and new lines
    // against old ones.
    EXPECT_EQ(Config.FindLine("DYNDNS_N")->Package(), "DYNDNS");
    EXPECT_EQ(Config.FindLine("OTHER_X")->Package(), "OTHER");
    EXPECT_EQ(Config.FindLine("DYNDNS_X")->Package(), "DYNDNS");
    EXPECT_EQ(Config.FindLine("OPT_DYNDNS")->Package(), "DYNDNS");
    ASSERT_EQ(Config.Packages().size(), 2u);
    EXPECT_EQ(Config.Packages()[0].Name, "DYNDNS");
    // The package's name is matched without regard to case, and an unknown one gives null.
    EXPECT_EQ(Config.PackageFile("dyndns"), FileOf("OPT_DYNDNS"));
    EXPECT_EQ(Config.PackageFile("missing"), nullptr);
}

TEST_F(NorrikConfig, SavesFilesUnderTheirOwnNames)
{
    const std::string upper = Load("B='1'\n", "Second.TXT");
    const std::string lower = Load("A='1'\n", "first.txt");
    ASSERT_EQ(Config.Files().Count(), 2);
    EXPECT_EQ(Config.Files().At(0)->FileName, lower); // by name without regard to case
    Config.SetValue(FileOf("A"), "A", "2", "");
    Config.SetValue(FileOf("B"), "B", "3", "");
    // The file is found although the case differs, and is written under the name it was loaded
    // with. The other file is left alone, so its new value stays in memory.
    Config.SaveFile(Dir.Path("SECOND.txt"));
    EXPECT_EQ(ReadBytes(upper), "B='3'\n");
    EXPECT_EQ(ReadBytes(lower), "A='1'\n");
    try {
        Config.SaveFile(Dir.Path("Third.TXT"));
        FAIL();
    } catch (const EInvalidFilename &e) {
        // The message shows the path in lower case, not as it was passed.
        EXPECT_EQ(std::string(e.what()), "File " + LowerCase(Dir.Path("Third.TXT")) + " is unknown.");
    }
}

TEST_F(NorrikConfig, AFailedLoadLeavesTheSetAsItWas)
{
    const std::string first = Load("OPT_DYNDNS='yes'\n", "first.txt");
    const std::string missing = Dir.Path("missing.txt");
    EXPECT_THROW(Config.LoadFile(missing), EFOpenError);
    EXPECT_THROW(Config.LoadFile(Dir.Path("")), ENotRegularFile);
    try {
        // Names that differ in case alone count as the same file. Unlike the error of a save, this
        // message repeats the path as it was passed.
        Config.LoadFile(Dir.Path("FIRST.txt"));
        FAIL();
    } catch (const EInvalidFilename &e) {
        EXPECT_EQ(std::string(e.what()), "File " + Dir.Path("FIRST.txt") + " is already loaded.");
    }
    EXPECT_THROW(Config.LoadFile(""), EAssertionFailed);
    EXPECT_EQ(Config.Files().Count(), 1);
    EXPECT_EQ(Config.LineCount(), 1);
    EXPECT_EQ(Config.Packages().size(), 1u);
    // The path that failed above can be loaded once the file exists, so a failed load must not
    // leave its name registered.
    WriteBytes(missing, "OPT_LATE='yes'\n");
    Config.LoadFile(missing);
    EXPECT_EQ(Config.Files().Count(), 2);
}

TEST_F(NorrikConfig, AFailedSaveLeavesTheFileAsItWas)
{
    const std::string path = Load("A='1'\n");
    Config.SetValue(FileOf("A"), "A", "2", "");
    const std::string folder = Dir.Path("");
    // The file and its folder both lose write permission, which rules out writing in place as well
    // as creating a new file beside it.
    chmod(path.c_str(), 0444);
    chmod(folder.c_str(), 0555);
    {
        TUnprivileged nobody;
        EXPECT_THROW(Config.SaveFile(""), EFCreateError);
    }
    // Entries can be removed from a folder only if it is writable, so the permission is given back
    // before the test ends.
    chmod(folder.c_str(), 0777);
    // The new value 2 exists in memory alone; the bytes on disk are still those that were loaded.
    EXPECT_EQ(ReadBytes(path), "A='1'\n");
}

// Before a save the caller learns which files another program changed since
// they were read, and how; a file whose bytes are still those read counts as
// unchanged, but not another file under its name, even with the same bytes:
// its owner and mode are its own, and a save replaces only the file that was
// read.
const std::string OnDiskOriginal = "OPT_DYNDNS='yes'\nDYNDNS_N='1'\n";
using TKind = TDiskChange::TKind;
struct TChangeCase {
    const char *Name;
    std::function<void(const std::string &path, const TScratchDir &dir)> Meanwhile;
    TKind Kind;
};
const TChangeCase ChangeCases[] = {
    {"nothing", [](const std::string &, const TScratchDir &) {}, TKind::None},
    {"another content", [](const std::string &path, const TScratchDir &) { WriteBytes(path, "NTP='on'\n"); },
     TKind::Changed},
    {"the same size, other bytes",
     [](const std::string &path, const TScratchDir &) { WriteBytes(path, "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n"); },
     TKind::Changed},
    {"only touched",
     [](const std::string &path, const TScratchDir &) { utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }, TKind::None},
    {"replaced by the same bytes",
     [](const std::string &path, const TScratchDir &dir) {
         rename(dir.Write("copy.txt", OnDiskOriginal).c_str(), path.c_str());
     },
     TKind::Replaced},
    {"removed", [](const std::string &path, const TScratchDir &) { unlink(path.c_str()); }, TKind::Removed},
};
void PrintTo(const TChangeCase &row, std::ostream *out)
{
    *out << row.Name;
}

// Each change, to a file just written and to one long settled.
class NorrikConfigOnDisk : public ::testing::TestWithParam<std::tuple<bool, TChangeCase>> {};

TEST_P(NorrikConfigOnDisk, TellsWhichFilesAnotherProgramChanged)
{
    const auto &[settled, c] = GetParam();
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", OnDiskOriginal);
    if (settled) {
        // Modified long before it is read, so that its status alone can answer.
        const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        utimensat(AT_FDCWD, path.c_str(), hourAgo, 0);
    }
    const std::string other = dir.Write("other.txt", "A='1'\n");
    TNorrikConfig config;
    config.LoadFile(path);
    config.LoadFile(other);
    EXPECT_TRUE(config.ChangedOnDisk("").empty());
    c.Meanwhile(path, dir);
    const std::vector<const TConfigFile *> changed = config.ChangedOnDisk("");
    const bool isChanged = c.Kind != TKind::None;
    EXPECT_EQ(changed.size(), isChanged ? 1u : 0u);
    EXPECT_EQ(config.Files().Find(path)->ChangeOnDisk().Kind, c.Kind);
    if (isChanged) {
        EXPECT_EQ(changed.front()->FileName, path);
        EXPECT_TRUE(config.ChangedOnDisk(other).empty());
        EXPECT_EQ(changed.front()->ChangeOnDisk().Owner,
                  c.Kind == TKind::Replaced ? UserText(geteuid()) : std::string());
    }
    // A changed file is not overwritten until that is allowed.
    if (isChanged) {
        const bool existed = access(path.c_str(), F_OK) == 0;
        const std::string meanwhile = existed ? ReadBytes(path) : "";
        EXPECT_THROW(config.SaveFile(""), EChangedOnDisk);
        ASSERT_EQ(access(path.c_str(), F_OK) == 0, existed);
        if (existed) {
            EXPECT_EQ(ReadBytes(path), meanwhile);
        }
        config.AllowOverwrite(*changed.front());
    }
    // What a save wrote is what later saves compare with.
    config.SaveFile("");
    EXPECT_EQ(ReadBytes(path), OnDiskOriginal);
    EXPECT_TRUE(config.ChangedOnDisk("").empty());
    c.Meanwhile(path, dir);
    EXPECT_EQ(config.ChangedOnDisk("").size(), isChanged ? 1u : 0u) << "after a save";
}

// Two settings of settled times six changes make twelve tests.
INSTANTIATE_TEST_SUITE_P(Cases, NorrikConfigOnDisk,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(ChangeCases)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, TChangeCase>> &row) {
                             // The suffix keeps the two runs of a change apart, since test names
                             // within a suite must be unique.
                             return TestNameOf(std::string(std::get<1>(row.param).Name)
                                               + (std::get<0>(row.param) ? ", settled" : ""));
                         });

// Another program put a second name of another file in the place of the
// package file, or removed it. Overwrite, or a save anew, puts a new file in
// its place that has the owner, group and mode of the file that was read,
// and the other file is never written into. As root the file read is
// nobody's and the other file root's. Where the saver may not give a new
// file the owner, it is the saver's alone, and the save says so.
struct TOverwriteCase {
    const char *Name;
    bool Removed;       // else replaced by a second name of another file
    bool SavedByNobody; // another user's file, saved by nobody, who may write it
};
const TOverwriteCase OverwriteCases[] = {
    {"replaced by another file", false, false},
    {"removed", true, false},
    {"replaced, another user's file saved by nobody", false, true},
    {"removed, another user's file saved by nobody", true, true},
};
void PrintTo(const TOverwriteCase &row, std::ostream *out)
{
    *out << row.Name;
}

class NorrikConfigOverwrite : public ::testing::TestWithParam<TOverwriteCase> {};

TEST_P(NorrikConfigOverwrite, ANewFileOfTheOriginalsTakesTheName)
{
    const TOverwriteCase &c = GetParam();
    if (c.SavedByNobody && !RunningAsRoot())
        GTEST_SKIP() << "needs root, to have nobody save a file of root's";
    constexpr uid_t Nobody = 65534;
    TScratchDir dir;
    const std::string folder = dir.Path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700) | chmod(folder.c_str(), c.SavedByNobody ? 0777 : 0755), 0);
    const std::string path = folder + "/dyndns.txt";
    WriteBytes(path, OnDiskOriginal);
    ASSERT_EQ(chmod(path.c_str(), c.SavedByNobody ? 0666 : 0640), 0);
    const bool ofNobody = RunningAsRoot() && !c.SavedByNobody;
    if (ofNobody) {
        ASSERT_EQ(chown(folder.c_str(), Nobody, Nobody) | chown(path.c_str(), Nobody, Nobody), 0);
    }
    const struct stat original = [&] {
        struct stat info {};
        stat(path.c_str(), &info);
        return info;
    }();
    const std::string other = dir.Write("other.txt", "other's\n");
    ASSERT_EQ(chmod(other.c_str(), 0604), 0);
    const std::string runner = UserText(geteuid());
    std::optional<TUnprivileged> saver;
    if (c.SavedByNobody)
        saver.emplace();
    TNorrikConfig config;
    config.LoadFile(path);
    TConfigFile &file = *config.Files().At(0);
    // Another program, as the tests' own user: the kernel's protected_hardlinks rule lets root make the second name.
    saver.reset();
    const std::string second = folder + "/second";
    ASSERT_EQ(c.Removed ? unlink(path.c_str())
                        : link(other.c_str(), second.c_str()) | rename(second.c_str(), path.c_str()),
              0);
    if (c.SavedByNobody)
        saver.emplace();
    const TDiskChange change = file.ChangeOnDisk();
    EXPECT_EQ(change.Kind, c.Removed ? TKind::Removed : TKind::Replaced);
    EXPECT_EQ(change.Owner, c.Removed ? std::string() : runner);
    config.SetValue(&file, "DYNDNS_N", "2", "");
    EXPECT_THROW(config.SaveFile(""), EChangedOnDisk);
    config.AllowOverwrite(file);
    config.SaveFile("");
    saver.reset();
    EXPECT_EQ(ReadBytes(path), "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n");
    EXPECT_EQ(ReadBytes(other), "other's\n");
    struct stat written {};
    struct stat untouched {};
    ASSERT_EQ(stat(path.c_str(), &written) | stat(other.c_str(), &untouched), 0);
    EXPECT_NE(written.st_ino, untouched.st_ino);
    EXPECT_EQ(untouched.st_mode & 07777, 0604u);
    EXPECT_EQ(untouched.st_nlink, 1u);
    const std::vector<std::string> warnings = file.LastSaveNotes().Warnings(path);
    if (c.SavedByNobody) {
        EXPECT_EQ(written.st_uid, Nobody);
        EXPECT_EQ(written.st_mode & 07777, 0600u);
        EXPECT_EQ(warnings, std::vector<std::string>{
                                "The file " + path
                                + " was saved as a new file of yours, open to you alone: its name no longer held the "
                                  "file that Kalmora opened, which belonged to user root, group root, and only root "
                                  "may give a new file to another user or to a group one is not in. Give access back "
                                  "with chmod or setfacl where it is needed."});
    } else {
        EXPECT_EQ(written.st_uid, original.st_uid);
        EXPECT_EQ(written.st_gid, original.st_gid);
        EXPECT_EQ(written.st_mode & 07777, 0640u);
        EXPECT_TRUE(warnings.empty());
    }
    EXPECT_TRUE(config.ChangedOnDisk("").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NorrikConfigOverwrite, ::testing::ValuesIn(OverwriteCases), TRowNames());

// Two Kalmoras that save the same file at once, each having read it before
// the other saved: one saves, the other waits for it and then finds the file
// changed, never a mix of both, never both told that they saved. The same
// for a file of two names, which is written in place.
const std::string Filler = [] {
    std::string lines;
    while (lines.size() < (4 << 20))
        lines += "# a comment line of the package file that the save rewrites in place\n";
    return lines;
}();

std::string PackageWith(const std::string &count)
{
    return "OPT_DYNDNS='yes'\nDYNDNS_N='" + count + "'\n" + Filler;
}

// In a process of its own, as another Kalmora: reads the file, says so on
// ready, waits for a byte on go, then saves count into it. Its exit status:
// 0 saved, 3 changed on disk, 4 another failure of the file, 1 anything else.
pid_t StartSaver(const std::string &path, const std::string &count, int ready, int go)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    int status = 1;
    TNorrikConfig config;
    char byte = 'r';
    try {
        config.LoadFile(path);
    } catch (...) {
        byte = 'e'; // told all the same, so that the test does not wait for it
    }
    if (write(ready, &byte, 1) != 1 || byte == 'e' || read(go, &byte, 1) != 1)
        _exit(1);
    try {
        config.SetValue(config.Files().At(0), "DYNDNS_N", count, "");
        config.SaveFile("");
        status = 0;
    } catch (const EChangedOnDisk &) {
        status = 3;
    } catch (const EStreamError &) {
        status = 4;
    } catch (...) {
    }
    _exit(status);
}

class NorrikConfigTwoSaves : public ::testing::TestWithParam<bool> {};

TEST_P(NorrikConfigTwoSaves, OneSavesTheOtherFindsItChanged)
{
    const bool twoNames = GetParam();
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", PackageWith("0"));
    if (twoNames) {
        ASSERT_EQ(link(path.c_str(), dir.Path("other-name.txt").c_str()), 0);
    }
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready) | pipe(go), 0);
    const std::string counts[] = {"1", "22222"};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        WriteBytes(path, PackageWith("0")); // in place: the names stay one file
        const pid_t savers[] = {StartSaver(path, counts[0], ready[1], go[0]),
                                StartSaver(path, counts[1], ready[1], go[0])};
        char bytes[2];
        for (ssize_t got = 0, more = 0; got < 2; got += more) {
            more = read(ready[0], bytes + got, static_cast<size_t>(2 - got));
            ASSERT_GT(more, 0);
        }
        ASSERT_EQ(write(go[1], "gg", 2), 2);
        int statuses[2];
        for (int saver = 0; saver < 2; ++saver) {
            int status = 0;
            ASSERT_EQ(waitpid(savers[saver], &status, 0), savers[saver]);
            ASSERT_TRUE(WIFEXITED(status));
            statuses[saver] = WEXITSTATUS(status);
        }
        const int winner = statuses[0] == 0 ? 0 : 1;
        EXPECT_EQ(statuses[winner], 0);
        EXPECT_TRUE(statuses[1 - winner] == 3 || statuses[1 - winner] == 4) << statuses[1 - winner];
        EXPECT_TRUE(ReadBytes(path) == PackageWith(counts[winner]));
    }
    for (const int end : {ready[0], ready[1], go[0], go[1]})
        close(end);
}

INSTANTIATE_TEST_SUITE_P(Cases, NorrikConfigTwoSaves, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &row) {
    return row.param ? "a_file_of_two_names" : "a_file_of_one_name";
});

// Another program's lock on the file is waited for a few seconds; then the
// save says that the file is being saved, and leaves it. Once the lock is
// gone, the save goes through.
TEST_F(NorrikConfig, AFileLockedByAnotherProgramIsLeftAsItIs)
{
    const std::string path = Load("A='1'\n");
    Config.SetValue(FileOf("A"), "A", "2", "");
    {
        const int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(other, F_OFD_SETLK, &whole), 0);
        try {
            Config.SaveFile("");
            ADD_FAILURE() << "saved";
        } catch (const EStreamError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot save file " + path
                          + ": another program is saving it right now. Save again in a moment; Kalmora then asks "
                            "before it overwrites what that program saved.");
        }
        EXPECT_EQ(ReadBytes(path), "A='1'\n");
        close(other);
    }
    EXPECT_EQ(SavedAs(path), "A='2'\n");
}

// These are the words that the switches in the configuration files hold as values.
TEST(YesNo, SpellsFlags)
{
    EXPECT_EQ(YesNo(true), "yes");
    EXPECT_EQ(YesNo(false), "no");
}

} // namespace
