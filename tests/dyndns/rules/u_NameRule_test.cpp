#include "RowNames.h"
#include "u_NameRule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TNameCase {
    const char *Name; // the row's name
    TNameKind Kind;
    std::string Value;
    std::string Problem; // "" when the value is a name
};

// Every form a hostname may take is named where a character is wrong.
const std::string Forms = ". A hostname holds letters, digits, \"-\", \"_\" and \".\"; it may also be \"@\" (the "
                          "domain itself) or \"*\", begin with \"*.\" (a wildcard), or list such names separated by "
                          "commas.";
const std::string Hyphen = "\" has a part that begins or ends with \"-\"; a part between dots begins and ends with a "
                           "letter, a digit or \"_\".";

const TNameCase NameCases[] = {
    {"plain", TNameKind::Hostname, "home", ""},
    {"dotted with digits, hyphen and underscore", TNameKind::Hostname, "my-home.lab_2", ""},
    {"wildcard alone", TNameKind::Hostname, "*", ""},
    {"wildcard first", TNameKind::Hostname, "*.home", ""},
    {"list for token providers", TNameKind::Hostname, "home,office,*.lab", ""},
    {"the domain itself", TNameKind::Hostname, "@", ""},
    {"the domain itself in a list", TNameKind::Hostname, "@,www", ""},
    {"hyphen inside a part", TNameKind::Hostname, "my-home.a-b", ""},
    {"domain", TNameKind::Domain, "duckdns.org", ""},
    {"xn-- form", TNameKind::Domain, "xn--bcher-kva.example", ""},
    {"label of 63", TNameKind::Domain, std::string(63, 'a') + ".example", ""},
    {"name of 253", TNameKind::Domain,
     std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(61, 'd'), ""},
    {"space first", TNameKind::Hostname, "bad host/!'x", "The hostname \"bad host/!'x\" contains a space" + Forms},
    {"slash", TNameKind::Hostname, "a/b", "The hostname \"a/b\" contains \"/\"" + Forms},
    {"at sign inside a name", TNameKind::Hostname, "me@home", "The hostname \"me@home\" contains \"@\"" + Forms},
    {"at sign before a dot", TNameKind::Hostname, "@.home", "The hostname \"@.home\" contains \"@\"" + Forms},
    {"no at sign for a domain", TNameKind::Domain, "@",
     "The domain \"@\" contains \"@\"; a domain holds letters, digits, \"-\", \"_\" and \".\" only."},
    {"hyphen first", TNameKind::Hostname, "-home", "The hostname \"-home" + Hyphen},
    {"hyphen last in a later part", TNameKind::Hostname, "*.home.lab-", "The hostname \"*.home.lab-" + Hyphen},
    {"hyphen first in a domain", TNameKind::Domain, "ex.-net", "The domain \"ex.-net" + Hyphen},
    {"quote in a domain", TNameKind::Domain, "o'neil.example",
     "The domain \"o'neil.example\" contains \"'\"; a domain holds letters, digits, \"-\", \"_\" and \".\" only."},
    {"empty", TNameKind::Domain, "", "The domain is empty."},
    {"empty part", TNameKind::Hostname, "a..b",
     "The hostname \"a..b\" has an empty part: a dot at its start or end, or two dots together."},
    {"ends with a dot", TNameKind::Domain, "example.org.",
     "The domain \"example.org.\" has an empty part: a dot at its start or end, or two dots together."},
    {"wildcard alone with a dot", TNameKind::Hostname, "*.",
     "The hostname \"*.\" has an empty part: a dot at its start or end, or two dots together."},
    {"wildcard inside", TNameKind::Hostname, "a.*.b",
     "The hostname \"a.*.b\" contains a \"*\" that does not stand alone or as the first part (\"*.home\")."},
    {"no wildcard for a domain", TNameKind::Domain, "*.example",
     "The domain \"*.example\" contains \"*\"; a domain holds letters, digits, \"-\", \"_\" and \".\" only."},
    {"no list for a domain", TNameKind::Domain, "a,b",
     "The domain \"a,b\" contains \",\"; a domain holds letters, digits, \"-\", \"_\" and \".\" only."},
    {"empty name in the list", TNameKind::Hostname, "a,,b",
     "The hostname \"a,,b\" has an empty name in its list; the names are separated by single commas."},
    {"list ending in a comma", TNameKind::Hostname, "a,",
     "The hostname \"a,\" has an empty name in its list; the names are separated by single commas."},
    {"bad second name of a list", TNameKind::Hostname, "a,b c", "The hostname \"a,b c\" contains a space" + Forms},
    {"label of 64", TNameKind::Domain, std::string(64, 'a') + ".example",
     "The domain \"" + std::string(64, 'a')
         + ".example\" has a part of 64 characters between its dots; a part holds "
           "at most 63."},
    {"name of 254", TNameKind::Domain,
     std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(62, 'd'),
     "The domain \"" + std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "."
         + std::string(62, 'd') + "\" holds a name of 254 characters; a name holds at most 253."},
    {"UTF-8 letter", TNameKind::Domain,
     "b\xC3\xBC"
     "cher.example",
     "The domain \"b\xC3\xBC"
     "cher.example\" contains \"\xC3\xBC\", a letter outside ASCII; providers take a name only "
     "in its ASCII form: write \"xn--bcher-kva.example\"."},
    {"Latin-1 letter", TNameKind::Hostname, "m\xFCnchen",
     "The hostname \"m\xFCnchen\" contains \"\xFC\", a letter outside ASCII; providers take a name only in its ASCII "
     "form: write \"xn--mnchen-3ya\"."},
};

// A failing row is named by its name, not by its bytes.
void PrintTo(const TNameCase &row, std::ostream *out)
{
    *out << row.Name;
}

class HostNames : public ::testing::TestWithParam<TNameCase> {};

TEST_P(HostNames, AreNamesOfLabelsOrToldWhatIsWrong)
{
    const TNameCase &c = GetParam();
    EXPECT_EQ(NameProblem(c.Value, c.Kind).value_or(""), c.Problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostNames, ::testing::ValuesIn(NameCases), TRowNames());

} // namespace
