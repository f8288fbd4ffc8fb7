#include "ReplyCases.h"
#include "RowNames.h"
#include "TestFiles.h"
#include "u_Kalmora.h"
#include "u_ReplyVerdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// A provider with the rules of a case, read as dyndns.conf is read.
class ReplyVerdict : public ::testing::TestWithParam<TReplyCase> {
protected:
    const TReplyRules &RulesOf(const std::string &ruleLines)
    {
        std::string text = "PROVIDER_X_NAME='Ex'\nPROVIDER_X_REQUEST_URL='/u'\nPROVIDER_X_REQUEST_HOST='u.example'\n"
                           "PROVIDER_X_REQUEST_PORT='80'\nPROVIDER_X_REQUEST_AUTHBASIC='no'\nPROVIDER_X_DOMAIN_N='0'\n";
        for (size_t start = 0; start < ruleLines.size();) {
            const size_t end = ruleLines.find('\n', start);
            text += "PROVIDER_X_" + ruleLines.substr(start, end - start) + "\n";
            start = end + 1;
        }
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", text));
        return Providers->Providers(0).ReplyRules();
    }

    TScratchDir Dir;
    std::unique_ptr<TDynDnsProviders> Providers;
};

TEST_P(ReplyVerdict, EachReplyHasTheVerdictOfItsRules)
{
    const TReplyCase &c = GetParam();
    const TJudgement judgement = JudgeReply(c.Reply, RulesOf(c.Rules));
    EXPECT_EQ(RouterWords(judgement), c.Words) << ::testing::PrintToString(c.Reply.substr(0, 200));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplyVerdict, ::testing::ValuesIn(ReplyCases), TRowNames());

constexpr TVerdict LastVerdict = TVerdict::Blocked;

std::vector<TVerdict> AllVerdicts()
{
    std::vector<TVerdict> all;
    for (int place = 0; place <= static_cast<int>(LastVerdict); ++place)
        all.push_back(static_cast<TVerdict>(place));
    return all;
}

// The run's exit status is that of its worst verdict, so the order of the
// verdicts may never put a lesser kind behind a graver one.
TEST(Verdicts, AWorseVerdictIsNeverOfALesserKind)
{
    for (const TVerdict a : AllVerdicts())
        for (const TVerdict b : AllVerdicts())
            if (IsWorse(a, b)) {
                EXPECT_GE(KindOf(a), KindOf(b)) << RouterWords({a}) << " / " << RouterWords({b});
            }
    EXPECT_EQ(KindOf(TVerdict::Updated), TVerdictKind::Success);
    EXPECT_EQ(KindOf(TVerdict::NoReply), TVerdictKind::Retry);
    EXPECT_EQ(KindOf(TVerdict::UnknownReply), TVerdictKind::Failed);
    EXPECT_EQ(KindOf(TVerdict::WrongLogin), TVerdictKind::Fatal);
}

// The router writes them into its answer file and syslog, and a person
// tells them apart there; the script holds ASCII alone.
TEST(Verdicts, TheRoutersWordsAreDistinctPrintableAsciiAndNameTheStatus)
{
    std::set<std::string> seen;
    for (const TVerdict verdict : AllVerdicts()) {
        const std::string words = RouterWords({verdict, 503});
        EXPECT_TRUE(seen.insert(words).second) << words;
        EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](char c) { return c >= ' ' && c < '\x7F'; })) << words;
        EXPECT_FALSE(VerdictAdvice({verdict, 503}).empty()) << words;
    }
    EXPECT_EQ(RouterWords({TVerdict::ServerError, 502}), "server error 502");
    EXPECT_NE(VerdictAdvice({TVerdict::RefusedStatus, 418}).find("418"), std::string::npos);
}

} // namespace
