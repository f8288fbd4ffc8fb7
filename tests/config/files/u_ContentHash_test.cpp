#include "u_ContentHash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

uint64_t HashOf(std::initializer_list<std::string_view> pieces)
{
    TContentHash hash;
    for (const std::string_view piece : pieces)
        hash.Add(piece);
    return hash.Value();
}

TEST(ContentHash, PiecesMayBeCutAnywhere)
{
    const std::string text = "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n# a comment of some length\n";
    const uint64_t whole = HashOf({text});
    for (size_t first = 0; first <= text.size(); ++first)
        for (size_t second = first; second <= text.size(); second += 7)
            ASSERT_EQ(HashOf({text.substr(0, first), text.substr(first, second - first), text.substr(second)}), whole)
                << first << " " << second;
}

TEST(ContentHash, TellsDifferentBytesApart)
{
    std::set<uint64_t> seen;
    const std::vector<std::string> texts = {
        "",         std::string(1, '\0'), std::string(2, '\0'), "a", "b", "ab", "ba", "abcdefgh",
        "abcdefgi", "abcdefghi",          std::string(9, '\0')};
    for (const std::string &text : texts)
        seen.insert(HashOf({text}));
    EXPECT_EQ(seen.size(), texts.size());
}

} // namespace
