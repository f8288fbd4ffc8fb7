#include "RowNames.h"
#include "TestFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_LoadProblems.h"
#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {
using namespace std::string_literals;

std::string ProviderText(const std::string &id, const std::string &name)
{
    const std::string p = "PROVIDER_" + id + "_";
    return p + "NAME='" + name + "'\n" + p + "REQUEST_URL='/u'\n" + p + "REQUEST_HOST='u.example'\n" + p
           + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='no'\n" + p + "DOMAIN_N='0'\n";
}

std::string AccountText(int n, const std::string &provider, const std::string &host, const std::string &domain)
{
    const std::string k = std::to_string(n);
    return "DYNDNS_PROVIDER_" + k + "='" + provider + "'\nDYNDNS_HOST_" + k + "='" + host + "'\nDYNDNS_DOMAIN_" + k
           + "='" + domain + "'\n";
}

const std::string RepeatsEnd = "\nKalmora shows and changes the first line of each, but the router uses the last, so "
                               "a change made here may have no effect there.";
const std::string SameNamesStart = "These accounts update the same name at the same provider, so the router sends "
                                   "each of their updates more than once:\n";

using TKind = TLoadProblem::TKind;

struct TProblemCase {
    const char *Name;
    std::string File;
    // Each problem as its kind and its message, in which @ stands for the file's path.
    std::vector<std::pair<TKind, std::string>> Problems;
};

std::string ManyAccounts(int count)
{
    std::string text = "OPT_DYNDNS='yes'\nDYNDNS_N='" + std::to_string(2 * count) + "'\n";
    for (int n = 1; n <= count; ++n) {
        const std::string host = "h" + std::to_string(n);
        text += AccountText(2 * n - 1, "EX", host, "ex.net") + AccountText(2 * n, "EX", host, "ex.net");
    }
    return text;
}

std::string ManyRepeatedVariables(int variables, int repeats)
{
    std::string text = "OPT_DYNDNS='yes'\n";
    for (int r = 0; r < repeats; ++r)
        for (int v = 1; v <= variables; ++v)
            text += "DYNDNS_X" + std::to_string(v) + "='" + std::to_string(r) + "'\n";
    return text;
}

const TProblemCase ProblemCases[] = {
    {"none",
     "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n" + AccountText(1, "EX", "a", "ex.net") + AccountText(2, "EX", "b", "ex.net"),
     {}},
    {"no switch",
     "DYNDNS_N='0'\nOPT_OTHER='yes'\n",
     {{TKind::NoSwitch, "The file @ holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it."}}},
    {"a byte-order mark",
     "\xEF\xBB\xBFOPT_DYNDNS='yes'\nDYNDNS_N='0'\n",
     {{TKind::ByteOrderMark, "The file @ begins with a byte-order mark (the bytes EF BB BF that some editors put at "
                             "the start of a UTF-8 file). Kalmora reads the file without it, but the router's shell "
                             "reads it as part of the first line, which spoils that line there. Save writes the file "
                             "without the mark."}}},
    {"lines that begin like a variable but are none, and a count above the accounts",
     "OPT_DYNDNS='yes'\nDYNDNS_N='3'\n" + AccountText(1, "EX", "a", "ex.net")
         + "DYNDNS_HOST_2='my router\nDYNDNS_PROVIDER_3='EX'\nOTHER=x\n# A='b\n",
     {{TKind::BrokenVariables, "The file @ holds lines that begin like a variable but are none, so Kalmora passes "
                               "them over, while the router's shell reads them otherwise (a quote is missing, or text "
                               "follows the closing quote):\nline 6 (DYNDNS_HOST_2)\nline 8 (OTHER)"},
      {TKind::CountAboveAccounts, "DYNDNS_N says 3 accounts, but the file holds a DYNDNS_PROVIDER_n for only 2 of the "
                                  "numbers 1 to 3, and Kalmora shows those. Save numbers the accounts shown from 1 on "
                                  "and writes DYNDNS_N as their number."}}},
    {"a count that is no number",
     "OPT_DYNDNS='yes'\nDYNDNS_N='\x1b x'\nDYNDNS_PROVIDER_1='EX'\nDYNDNS_USER_2='u'\n",
     {{TKind::UnreadableCount,
       "DYNDNS_N holds '\\x1b x', which is no number of accounts, so no account was read, though the file holds "
       "variables of accounts up to number 2. Save numbers the accounts you add from 3 on, so that it overwrites none "
       "of them, and writes DYNDNS_N as the number of the last (2 with none added): the router then reads the "
       "file's accounts as well. If it should not, correct DYNDNS_N in the file first."}}},
    {"a count that is no number in a file without accounts",
     "OPT_DYNDNS='yes'\nDYNDNS_N=''\n",
     {{TKind::UnreadableCount, "DYNDNS_N holds '', which is no number of accounts, and the file holds no account. "
                               "Save writes the number of the accounts shown."}}},
    {"blanks around the count",
     "OPT_DYNDNS='yes'\nDYNDNS_N='1 '\n" + AccountText(1, "EX", "a", "ex.net"),
     {{TKind::BlanksInCount, "DYNDNS_N holds '1 ', which Kalmora reads as 1, as the router's shell does. Save writes "
                             "it without the blanks, as the number of the accounts shown."}}},
    {"repeated variables with their lines",
     "OPT_DYNDNS='yes'\nDYNDNS_N='0'\nDYNDNS_HOST_1='a'\n# "
     "c\nDYNDNS_HOST_1='b'\nDYNDNS_N='0'\nOTHER_X='1'\nOTHER_X='2'\n",
     {{TKind::RepeatedVariables, "The file @ sets these DynDNS variables more than once:\n"
                                 "DYNDNS_N (lines 2, 6)\nDYNDNS_HOST_1 (lines 3, 5)"
                                     + RepeatsEnd}}},
    {"ten repeated variables and their ten lines in full",
     ManyRepeatedVariables(10, 10),
     {{TKind::RepeatedVariables,
       [] {
           std::string lines;
           for (int v = 1; v <= 10; ++v)
               lines += "\nDYNDNS_X" + std::to_string(v) + " (lines " + [&] {
                   std::string numbers;
                   for (int r = 0; r < 10; ++r)
                       numbers += (r > 0 ? ", " : "") + std::to_string(2 + v - 1 + 10 * r);
                   return numbers;
               }() + ")";
           return "The file @ sets these DynDNS variables more than once:" + lines + RepeatsEnd;
       }()}}},
    {"eleven repeated variables of eleven lines listed ten by ten",
     ManyRepeatedVariables(11, 11),
     {{TKind::RepeatedVariables,
       [] {
           std::string lines;
           for (int v = 1; v <= 10; ++v) {
               std::string numbers;
               for (int r = 0; r < 10; ++r)
                   numbers += (r > 0 ? ", " : "") + std::to_string(2 + v - 1 + 11 * r);
               lines += "\nDYNDNS_X" + std::to_string(v) + " (lines " + numbers + " and 1 more)";
           }
           return "The file @ sets these DynDNS variables more than once:" + lines + "\n... and 1 more." + RepeatsEnd;
       }()}}},
    {"accounts that update the same name",
     "OPT_DYNDNS='yes'\nDYNDNS_N='5'\n" + AccountText(1, "EX", "Home", "ex.net") + AccountText(2, "EX", "b", "ex.net")
         + AccountText(3, "EX", "home", "EX.net") + AccountText(4, "TWO", "b", "ex.net")
         + AccountText(5, "GONE", "b", "ex.net"),
     {{TKind::SameNames, SameNamesStart + "Home.ex.net at Ex (accounts 1, 3)"}}},
    {"eleven pairs listed ten by ten",
     ManyAccounts(11),
     {{TKind::SameNames,
       [] {
           std::string lines;
           for (int n = 1; n <= 10; ++n)
               lines += (n > 1 ? "\n" : "") + std::string("h") + std::to_string(n) + ".ex.net at Ex (accounts "
                        + std::to_string(2 * n - 1) + ", " + std::to_string(2 * n) + ")";
           return SameNamesStart + lines + "\n... and 1 more.";
       }()}}},
};

void PrintTo(const TProblemCase &row, std::ostream *out)
{
    *out << row.Name;
}

class LoadProblems : public ::testing::TestWithParam<TProblemCase> {
protected:
    LoadProblems() : Providers(Dir.Write("dyndns.conf", ProviderText("EX", "Ex") + ProviderText("TWO", "Two"))) {}

    TScratchDir Dir;
    TDynDnsProviders Providers;
};

TEST_P(LoadProblems, TellWhatWillNotWorkAsExpected)
{
    const TProblemCase &c = GetParam();
    TNorrikConfig config;
    const std::string path = Dir.Write("dyndns.txt", c.File);
    config.LoadFile(path);
    const TAccountSettings read = ReadAccounts(config, Providers);
    std::vector<const TDynDnsEntry *> accounts;
    for (const auto &account : read.Accounts)
        accounts.push_back(account.get());
    std::vector<std::pair<TKind, std::string>> told;
    for (const TLoadProblem &problem : ::LoadProblems(config, "DYNDNS", accounts, Providers))
        told.emplace_back(problem.Kind, problem.Message);
    std::vector<std::pair<TKind, std::string>> expected = c.Problems;
    for (auto &[kind, message] : expected)
        if (const size_t at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, path);
    EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadProblems, ::testing::ValuesIn(ProblemCases), TRowNames());

TEST(SameNames, AreToldForTheAccountThatUpdateMadeOne)
{
    const TScratchDir dir;
    const TDynDnsProviders providers(dir.Write("dyndns.conf", ProviderText("EX", "Ex")));
    TDynDnsEntry a;
    a.Provider = "ex"; // known by its display name alone
    TDynDnsEntry b;
    b.Provider = "Ex";
    b.ProviderId = "EX";
    b.Hostname = "NEW";
    TDynDnsEntry c(b);
    c.Hostname = "other";
    // Two values that a separator between them would make one key.
    TDynDnsEntry d(b);
    d.Hostname = "x\0y"s;
    d.Domain = "z";
    TDynDnsEntry e(b);
    e.Hostname = "x";
    e.Domain = "y\0z"s;
    const std::vector<const TDynDnsEntry *> accounts = {&a, &c, &b, &d, &e};
    EXPECT_EQ(SameNameGroups(accounts, providers), (std::vector<std::vector<size_t>>{{0, 2}}));
    EXPECT_EQ(SameNameWarning(accounts, 2, providers), SameNamesStart + "new.duckdns.org at Ex (accounts 1, 3)");
    EXPECT_EQ(SameNameWarning(accounts, 1, providers), "");
}

} // namespace
