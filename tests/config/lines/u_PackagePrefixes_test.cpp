#include "u_PackagePrefixes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The reference rule: the latest package whose name and "_" begin the name.
std::optional<size_t> Slowly(const std::vector<std::string> &packages, const std::string &name)
{
    std::optional<size_t> latest;
    for (size_t entry = 0; entry < packages.size(); ++entry)
        if (name.size() > packages[entry].size() && name.starts_with(packages[entry])
            && name[packages[entry].size()] == '_')
            latest = entry;
    return latest;
}

TEST(PackagePrefixes, FindsTheLatestPackageThatBeginsTheName)
{
    const std::vector<std::string> packages = {"DYNDNS", "A", "A_B", "", "X_", "DYNDNS_EXTRA", "A", "Q__R"};
    TPackagePrefixes prefixes;
    for (size_t entry = 0; entry < packages.size(); ++entry)
        prefixes.Add(packages[entry], entry);
    for (const std::string name :
         {"DYNDNS_N", "DYNDNS", "DYNDNS_", "DYNDNSX_1", "DYNDNS_EXTRA_1", "DYNDNS_EXTRA", "A_B_C", "A_B", "A_BC_1",
          "_X", "__", "X__1", "X_1", "Q__R_S", "Q_R_S", "dyndns_n", "", "NONE_1", "A"}) {
        SCOPED_TRACE(::testing::PrintToString(name));
        EXPECT_EQ(prefixes.LastMatching(name), Slowly(packages, name));
    }
}

TEST(PackagePrefixes, WithoutPackagesNothingMatches)
{
    const TPackagePrefixes prefixes;
    EXPECT_EQ(prefixes.LastMatching("A_B"), std::nullopt);
}

} // namespace
