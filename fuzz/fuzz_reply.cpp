// Whatever bytes a server sends, judging them ends with one verdict that
// fits the reply's status line: none without one, the status's own verdict
// for a redirect or a server error, and the verdicts of the status alone for
// a provider without rules. A crash, a hang or undefined behaviour in the
// decoding of a chunked body is a fault.
//
// Input: a byte that chooses the rules (none, or a line's rules with each,
// first or any), then the reply.
#include "u_Kalmora.h"
#include "u_ReplyVerdict.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

TReplyRules Rules(TReplyLines lines)
{
    std::array<TReplyRules::TPatterns, ReplyKinds> patterns;
    patterns[static_cast<size_t>(TReplyKind::Good)] = {"good"};
    patterns[static_cast<size_t>(TReplyKind::Unchanged)] = {"nochg"};
    patterns[static_cast<size_t>(TReplyKind::BadAuth)] = {"badauth"};
    patterns[static_cast<size_t>(TReplyKind::NoHost)] = {"nohost"};
    patterns[static_cast<size_t>(TReplyKind::Blocked)] = {"abuse"};
    patterns[static_cast<size_t>(TReplyKind::Refused)] = {"KO", "good but"};
    patterns[static_cast<size_t>(TReplyKind::Wait)] = {"911", "dnserr"};
    return TReplyRules(patterns, lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const TReplyRules none;
    static const TReplyRules each = Rules(TReplyLines::Each);
    static const TReplyRules first = Rules(TReplyLines::First);
    static const TReplyRules any = Rules(TReplyLines::Any);
    const TReplyRules *const choices[] = {&none, &each, &first, &any};
    const TReplyRules &rules = *choices[data[0] % 4];
    const std::string reply(reinterpret_cast<const char *>(data) + 1, size - 1);

    const TJudgement judgement = JudgeReply(reply, rules);
    Require(judgement == JudgeReply(reply, rules));
    std::string bytes = reply;
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    if (judgement.Verdict == TVerdict::NoReply) {
        Require(judgement.Status == 0);
        return 0;
    }
    // "HTTP/1.1 200": the status stands at the same place in every version.
    Require(bytes.starts_with("HTTP/") && bytes.size() >= 12);
    Require(judgement.Status == std::stoi(bytes.substr(9, 3)));
    const int32_t kind = judgement.Status / 100;
    if (kind == 3)
        Require(judgement.Verdict == TVerdict::Redirected);
    else if (kind == 5)
        Require(judgement.Verdict == TVerdict::ServerError);
    else if (kind != 2 && kind != 4)
        Require(judgement.Verdict == TVerdict::UnknownReply);
    else if (&rules == &none)
        Require(judgement.Verdict
                == (kind == 2                                            ? TVerdict::Accepted
                    : judgement.Status == 401 || judgement.Status == 403 ? TVerdict::WrongLogin
                    : judgement.Status == 429                            ? TVerdict::Wait
                                                                         : TVerdict::RefusedStatus));
    Require(!RouterWords(judgement).empty());
    return 0;
}
