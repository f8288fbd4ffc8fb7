#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TReplyRules;

// What a provider's reply, or the lack of one, means for an account. Best
// first: of two verdicts the later is the worse, and a run, or a reply for a
// host list, takes the worst of its verdicts.
enum class TVerdict {
    Unchanged,
    Updated,
    Accepted,
    Wait,
    ServerError,
    NoReply,
    TimedOut,
    TlsFailed,
    Redirected,
    UnknownReply,
    NoAddress,
    NoTlsClient,
    RefusedStatus,
    Refused,
    NotInAccount,
    WrongLogin,
    Blocked,
};

// What follows a verdict: nothing more to do, a later try, a look at the
// reply, or no more updates of the account until the user has acted. As a
// number, the exit status of a run whose worst verdict it is.
enum class TVerdictKind { Success = 0, Retry = 1, Failed = 2, Fatal = 3 };

struct TJudgement {
    TVerdict Verdict;
    // The reply's HTTP status; 0 when it had none.
    int32_t Status = 0;

    bool operator==(const TJudgement &) const = default;
};

TVerdictKind KindOf(TVerdict verdict);
bool IsWorse(TVerdict a, TVerdict b);
// The fixed English words the router writes, as it has no translations:
// "updated", "refused: wrong user name or password", "server error 503".
std::string RouterWords(const TJudgement &judgement);
// What the verdict means and what to do about it, in the user's language.
std::string VerdictAdvice(const TJudgement &judgement);

// Judges the bytes a server sent for an update, possibly cut short, by the
// provider's rules, exactly as the router's script judges them:
//  - NUL bytes are dropped. A line is the bytes up to an LF, without it; the
//    bytes after the last LF are a last line when there are any. One CR at
//    the end of a line is dropped.
//  - The first line is the status line: "HTTP/", a digit, ".", a digit, a
//    space and three digits, then its end or a space. Without one, or
//    without any bytes: no reply.
//  - The head runs up to the first empty line, the body after it; without
//    an empty line there is no body. When the last Transfer-Encoding line of
//    the head (its name in any case) ends its value with the coding
//    "chunked" (any case, blanks around it), the body is decoded line by
//    line: a size line, its CR dropped, is 1 to 7 hex digits, up to a ";",
//    space or tab; a size of 0 ends the body. Then, while the chunk has data
//    left, each line of n bytes: if n + 1 fit in what is left, the line and
//    its LF are data (a line of the body ends there), and where they fill
//    the chunk the next line must be empty; else if n is what is left plus
//    one and the line ends with CR, the bytes before the CR are data that a
//    later chunk continues; else if no LF followed and n fit, the line is
//    data and the reply ends; else the body ends. A line that is no size
//    line ends the body too, and data left over is a last line.
//  - 3xx: redirected; 5xx: server error; other statuses outside 2xx and 4xx
//    (1xx among them): unknown reply. For 2xx and 4xx a body line is
//    compared from its first byte that is no space or tab; lines that are
//    empty so are passed over. A rule matches a line that begins with one of
//    its patterns, byte for byte; the rules are tried from the worst verdict
//    to the best and the first that matches counts. Lines "each": every line
//    is judged, one that no rule matches as an unknown reply; "first": the
//    first line alone; "any": the lines that a rule matches. The worst of
//    them is the verdict.
//  - Where no rule matched any line, or the provider has no rules, the
//    status judges: 2xx accepted (unknown reply where the provider has
//    rules), 401 and 403 wrong user name or password, 429 asks to wait,
//    another 4xx refused.
TJudgement JudgeReply(std::string_view reply, const TReplyRules &rules);

// The rules as --check shows them under a request: how the lines of a reply
// are judged, then each kind's patterns with their verdict's words.
std::vector<std::string> ShownReplyRules(const TReplyRules &rules);
