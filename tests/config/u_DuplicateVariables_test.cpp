/*
 * Checks the search for variables that a package holds more than once in one file. The tests load
 * bytes through the fixture, ask for one package by name and compare the names found, their line
 * numbers and the order of the findings. Line numbers count from 1 within the file, unlike a
 * line's Index, which counts from 0 across the set.
 */
#include "TestFiles.h"
#include "u_DuplicateVariables.h"
#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

// Found by the test framework beside the type, to show a finding in a failure.
void PrintTo(const TDuplicateVariable &variable, std::ostream *out)
{
    *out << variable.Name << " in";
    for (const int32_t line : variable.Lines)
        *out << ' ' << line;
}

namespace {

class DuplicateVariables : public ::testing::Test {
protected:
    // Looks the file up under the path it was loaded with. The result belongs to Config, and tests
    // go on using it after a further load or added lines, so neither may move the entry.
    const TConfigFile &Load(const std::string &name, const std::string &bytes)
    {
        const std::string path = Dir.Write(name, bytes);
        Config.LoadFile(path);
        return *Config.Files().Find(path);
    }

    TScratchDir Dir;
    TNorrikConfig Config;
};

TEST_F(DuplicateVariables, NamesEachOfThePackagesVariablesWithItsLines)
{
    const TConfigFile &file = Load("dyndns.txt", "# router\n"
                                                 "OPT_DYNDNS='yes'\n"
                                                 "DYNDNS_HOST_1='a'\n"
                                                 "DYNDNS_N='1'\n"
                                                 "OPT_OTHER='yes'\n"
                                                 "OTHER_X='1'\n"
                                                 "OTHER_X='2'\n"
                                                 "dyndns_host_1='b'\n"
                                                 "# DYNDNS_N='3'\n"
                                                 "DYNDNS_HOST_1='c'\n"
                                                 "DYNDNS='1'\n"
                                                 "DYNDNS='2'\n"
                                                 "DYNDNS_N='2'\n"
                                                 "OPT_DYNDNS='no'\n"
                                                 "DYNDNS_HOST_1='d'\n");
    // The switch counts as a variable of its package. Findings are ordered by their first lines,
    // here 2, 3 and 4.
    const std::vector<TDuplicateVariable> expected{
        {"OPT_DYNDNS", {2, 14}},
        {"DYNDNS_HOST_1", {3, 10, 15}},
        {"DYNDNS_N", {4, 13}},
    };
    EXPECT_EQ(FindDuplicateVariables(Config, file, "DYNDNS"), expected);
}

TEST_F(DuplicateVariables, CountsLinesWithinEachFileAndComparesFilesApart)
{
    const TConfigFile &first = Load("base.txt", "OPT_DYNDNS='yes'\nDYNDNS_N='1'\n");
    // DYNDNS_N stands once in either file, so it is no duplicate in either. This file has no
    // switch of its own; its variables belong to DYNDNS through the one in base.txt.
    const TConfigFile &second = Load("more.txt", "# more\nDYNDNS_N='2'\nDYNDNS_HOST_1='a'\nDYNDNS_HOST_1='b'\n");
    EXPECT_TRUE(FindDuplicateVariables(Config, first, "DYNDNS").empty());
    const std::vector<TDuplicateVariable> expected{{"DYNDNS_HOST_1", {3, 4}}};
    EXPECT_EQ(FindDuplicateVariables(Config, second, "DYNDNS"), expected);
}

// Added lines count as the file now stands: one that goes in front of the
// first line of its name makes that line the repeat.
TEST_F(DuplicateVariables, CountsAddedLinesWhereTheyStand)
{
    const TConfigFile &file = Load("dyndns.txt", "OPT_DYNDNS='yes'\nOPT_OTHER='no'\nDYNDNS_N='1'\n");
    // AddLine needs a pointer that is not const, which a line of the same file provides.
    TConfigFile *writable = Config.FindLine("OPT_DYNDNS")->File();
    Config.AddLine(writable, "DYNDNS_N", "0", "");
    Config.AddLine(writable, "DYNDNS_HOST_1", "a", "");
    Config.AddLine(writable, "DYNDNS_HOST_1", "b", "");
    EXPECT_EQ(Config.FindLine("DYNDNS_N")->Value(), "0");
    const std::vector<TDuplicateVariable> expected{{"DYNDNS_N", {2, 6}}, {"DYNDNS_HOST_1", {3, 4}}};
    EXPECT_EQ(FindDuplicateVariables(Config, file, "DYNDNS"), expected);
}

TEST_F(DuplicateVariables, AFileWithoutRepeatsHasNone)
{
    const TConfigFile &file = Load("dyndns.txt", ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt"));
    EXPECT_TRUE(FindDuplicateVariables(Config, file, "DYNDNS").empty());
}

} // namespace
