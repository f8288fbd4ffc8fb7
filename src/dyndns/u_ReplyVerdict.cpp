#include "u_ReplyVerdict.h"

#include "u_BwStringfunc.h"
#include "u_Kalmora.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

namespace {

struct TVerdictRow {
    TVerdict Verdict;
    TVerdictKind Kind;
    // Both may name the reply's HTTP status with "%d".
    const char *RouterWords;
    const char *Advice;
};
// In the order of TVerdict, best first.
constexpr TVerdictRow Verdicts[] = {
    {TVerdict::Unchanged, TVerdictKind::Success, "unchanged",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider already had this address, so nothing changed. Nothing to do; "
                                        "but sending an unchanged address again and again counts as abuse with some "
                                        "providers.")},
    {TVerdict::Updated, TVerdictKind::Success, "updated",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider took the new address. Nothing to do.")},
    {TVerdict::Accepted, TVerdictKind::Success, "accepted",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider accepted the update (HTTP status %d). Its definition has no "
                                        "reply rules, so whether the address changed is not known.")},
    {TVerdict::Wait, TVerdictKind::Retry, "the provider asks to wait",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider asks to wait: it is busy, or in maintenance, or had too many "
                                        "updates in a short time. The update is tried again later; if this goes on "
                                        "for hours, see whether the provider reports a problem.")},
    {TVerdict::ServerError, TVerdictKind::Retry, "server error %d",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider's server failed (HTTP status %d). The update is tried again "
                                        "later; nothing to do unless this goes on.")},
    {TVerdict::NoReply, TVerdictKind::Retry, "no reply",
     QT_TRANSLATE_NOOP("TReplyVerdict", "No reply came: the server could not be reached, or it sent nothing that "
                                        "begins like an HTTP reply. Right after the connection comes up its DNS is "
                                        "often not ready yet, so the update is tried again. If this goes on, check "
                                        "the provider's host and port in its definition.")},
    {TVerdict::TimedOut, TVerdictKind::Retry, "timed out",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The server did not finish its reply within 20 seconds. The update is tried "
                                        "again later.")},
    {TVerdict::TlsFailed, TVerdictKind::Retry, "TLS failed",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The update over TLS failed: there was no connection, or the server's "
                                        "certificate did not verify against the router's CA bundle. The update is "
                                        "tried again; if this goes on, bring the router's CA certificates and its "
                                        "clock up to date.")},
    {TVerdict::Redirected, TVerdictKind::Failed, "redirected with status %d",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The server sent the request elsewhere (HTTP status %d), often to HTTPS, and "
                                        "did not update the address. Let the provider's definition ask for TLS "
                                        "(REQUEST_TLS 'yes' or 'prefer'), or correct its REQUEST_HOST or "
                                        "REQUEST_URL.")},
    {TVerdict::UnknownReply, TVerdictKind::Failed, "unknown reply",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The reply is none that the provider's reply rules know, so whether the "
                                        "address was updated is not known. Read the reply; the provider's "
                                        "definition may lack a rule for it.")},
    {TVerdict::NoAddress, TVerdictKind::Failed, "not sent: no address",
     QT_TRANSLATE_NOOP("TReplyVerdict", "Nothing was sent: the router had no address to send. It sends one when the "
                                        "connection comes up with an address.")},
    {TVerdict::NoTlsClient, TVerdictKind::Failed, "not sent: no TLS client",
     QT_TRANSLATE_NOOP("TReplyVerdict", "Nothing was sent: the provider takes updates over TLS only, and the router "
                                        "has no openssl or no CA bundle. Install both on the router.")},
    {TVerdict::RefusedStatus, TVerdictKind::Fatal, "refused with status %d",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider refused the update (HTTP status %d). Check the account's "
                                        "values and the provider's definition; the reply may say more. Then "
                                        "generate the script again.")},
    {TVerdict::Refused, TVerdictKind::Fatal, "refused",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider refused the update; its reply says why. Correct the account "
                                        "or the provider's definition, then generate the script again.")},
    {TVerdict::NotInAccount, TVerdictKind::Fatal, "refused: the name is not in this account",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider knows no such name in this account. Check the host name and "
                                        "the domain, and that the name belongs to the account of this user name; "
                                        "then generate the script again.")},
    {TVerdict::WrongLogin, TVerdictKind::Fatal, "refused: wrong user name or password",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider refused the user name or the password. Check both; a "
                                        "provider that works with a token takes it as the password. Then generate "
                                        "the script again.")},
    {TVerdict::Blocked, TVerdictKind::Fatal, "blocked by the provider",
     QT_TRANSLATE_NOOP("TReplyVerdict", "The provider has blocked the name or the account, often for too many "
                                        "updates. Settle it with the provider before the next update.")},
};

constexpr bool InVerdictOrder()
{
    for (size_t place = 0; place < std::size(Verdicts); ++place)
        if (Verdicts[place].Verdict != static_cast<TVerdict>(place))
            return false;
    return true;
}
static_assert(InVerdictOrder() && std::size(Verdicts) == static_cast<size_t>(TVerdict::Blocked) + 1);

// Each kind of rule with its verdict, worst first, which is the order the
// rules are tried in: a line that two patterns begin is judged the worse way.
constexpr std::pair<TReplyKind, TVerdict> RuleVerdicts[] = {
    {TReplyKind::Blocked, TVerdict::Blocked},     {TReplyKind::BadAuth, TVerdict::WrongLogin},
    {TReplyKind::NoHost, TVerdict::NotInAccount}, {TReplyKind::Refused, TVerdict::Refused},
    {TReplyKind::Wait, TVerdict::Wait},           {TReplyKind::Good, TVerdict::Updated},
    {TReplyKind::Unchanged, TVerdict::Unchanged},
};
constexpr bool WorstFirst()
{
    for (size_t place = 1; place < std::size(RuleVerdicts); ++place)
        if (RuleVerdicts[place - 1].second < RuleVerdicts[place].second)
            return false;
    return true;
}
static_assert(std::size(RuleVerdicts) == ReplyKinds && WorstFirst());

const TVerdictRow &RowOf(TVerdict verdict)
{
    return Verdicts[static_cast<size_t>(verdict)];
}

TVerdict VerdictOfKind(TReplyKind kind)
{
    return std::find_if(std::begin(RuleVerdicts), std::end(RuleVerdicts),
                        [&](const auto &rule) { return rule.first == kind; })
        ->second;
}

// Where the words name the status, the status goes in.
std::string WithStatus(const std::string &format, int32_t status)
{
    return format.find("%d") != std::string::npos ? Format(format, {status}) : format;
}

// A line of the reply: its bytes up to the LF, and whether an LF ended it.
struct TRawLine {
    std::string_view Text;
    bool Ended;
};

std::vector<TRawLine> RawLines(std::string_view bytes)
{
    std::vector<TRawLine> lines;
    size_t start = 0;
    for (size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', start)) {
        lines.push_back({bytes.substr(start, lf - start), true});
        start = lf + 1;
    }
    if (start < bytes.size())
        lines.push_back({bytes.substr(start), false});
    return lines;
}

std::string_view WithoutCr(std::string_view line)
{
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view WithoutLeadingBlanks(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<int32_t> StatusOf(std::string_view line)
{
    constexpr std::string_view Version = "HTTP/";
    constexpr size_t StatusAt = Version.size() + 4; // "1.1 "
    if (line.size() < StatusAt + 3 || !line.starts_with(Version) || !IsDigit(line[5]) || line[6] != '.'
        || !IsDigit(line[7]) || line[8] != ' ' || (line.size() > StatusAt + 3 && line[StatusAt + 3] != ' '))
        return std::nullopt;
    const std::string_view digits = line.substr(StatusAt, 3);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    return ToWholeNumber(digits);
}

// Whether the head's last Transfer-Encoding line ends with the chunked coding.
bool IsChunked(std::span<const TRawLine> head)
{
    bool chunked = false;
    for (const TRawLine &raw : head) {
        const std::string_view line = WithoutCr(raw.Text);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !SameText(line.substr(0, colon), "Transfer-Encoding"))
            continue;
        std::string_view coding = line.substr(colon + 1);
        if (const size_t comma = coding.rfind(','); comma != std::string_view::npos)
            coding.remove_prefix(comma + 1);
        chunked = SameText(WithoutTrailingBlanks(WithoutLeadingBlanks(coding)), "chunked");
    }
    return chunked;
}

// The size of a chunk, from 1 to 7 hex digits before any ";", space or tab.
std::optional<size_t> ChunkSize(std::string_view line)
{
    const std::string_view digits = line.substr(0, line.find_first_of("; \t"));
    if (digits.empty() || digits.size() > 7 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    return std::stoul(std::string(digits), nullptr, 16);
}

// The body's lines of a chunked reply, decoded a line at a time as the
// router's shell reads them, which keeps both to the same bytes.
std::vector<std::string> ChunkedLines(std::span<const TRawLine> body)
{
    std::vector<std::string> lines;
    std::string pending;
    auto next = body.begin();
    while (next != body.end()) {
        const std::optional<size_t> size = ChunkSize(WithoutCr(next->Text));
        ++next;
        if (!size || *size == 0)
            break;
        size_t left = *size;
        bool broken = false;
        // Data that ends with an LF leaves the chunk's CR LF a line of its own.
        bool endsAtLf = false;
        while (left > 0 && !broken && next != body.end()) {
            const TRawLine &raw = *next++;
            const size_t length = raw.Text.size();
            if (raw.Ended && length + 1 <= left) {
                lines.push_back(pending.append(raw.Text));
                pending.clear();
                left -= length + 1;
                endsAtLf = left == 0;
            } else if (length == left + 1 && raw.Text.ends_with('\r')) {
                pending.append(raw.Text.substr(0, left));
                left = 0;
            } else if (!raw.Ended && length <= left) {
                pending.append(raw.Text);
                left = 0;
            } else
                broken = true;
        }
        if (endsAtLf && next != body.end() && WithoutCr(next->Text).empty())
            ++next;
        else if (broken || endsAtLf)
            break;
    }
    if (!pending.empty())
        lines.push_back(pending);
    return lines;
}

std::vector<std::string> BodyLines(std::span<const TRawLine> lines)
{
    const auto blank =
        std::find_if(lines.begin() + 1, lines.end(), [](const TRawLine &line) { return WithoutCr(line.Text).empty(); });
    if (blank == lines.end())
        return {};
    const std::span<const TRawLine> body(blank + 1, lines.end());
    if (IsChunked(std::span<const TRawLine>(lines.begin() + 1, blank)))
        return ChunkedLines(body);
    std::vector<std::string> text;
    for (const TRawLine &line : body)
        text.emplace_back(line.Text);
    return text;
}

// The verdict of the first rule, worst first, with a pattern that begins the line.
std::optional<TVerdict> RuleVerdict(std::string_view line, const TReplyRules &rules)
{
    for (const auto &[kind, verdict] : RuleVerdicts)
        for (const std::string &pattern : rules.Patterns(kind))
            if (line.starts_with(pattern))
                return verdict;
    return std::nullopt;
}

TVerdict StatusVerdict(int32_t status, bool hasRules)
{
    if (status / 100 == 2)
        return hasRules ? TVerdict::UnknownReply : TVerdict::Accepted;
    if (status == 401 || status == 403)
        return TVerdict::WrongLogin;
    return status == 429 ? TVerdict::Wait : TVerdict::RefusedStatus;
}

// The verdict of the body's lines by the rules; none where no rule matched.
std::optional<TVerdict> BodyVerdict(const std::vector<std::string> &body, const TReplyRules &rules)
{
    std::optional<TVerdict> worst;
    bool matched = false;
    for (const std::string &text : body) {
        const std::string_view line = WithoutLeadingBlanks(WithoutCr(text));
        if (line.empty())
            continue;
        const std::optional<TVerdict> verdict = RuleVerdict(line, rules);
        matched = matched || verdict.has_value();
        const std::optional<TVerdict> counted = verdict ? verdict
                                                : rules.Lines() == TReplyLines::Any
                                                    ? std::nullopt
                                                    : std::optional(TVerdict::UnknownReply);
        if (counted && (!worst || IsWorse(*counted, *worst)))
            worst = counted;
        if (rules.Lines() == TReplyLines::First)
            break;
    }
    return matched ? worst : std::nullopt;
}

const char *LinesText(TReplyLines lines)
{
    switch (lines) {
    case TReplyLines::Each:
        return "replies judged by each line of the body, one a name:";
    case TReplyLines::First:
        return "replies judged by the first line of the body:";
    case TReplyLines::Any:
        break;
    }
    return "replies judged by the lines of the body that a rule matches:";
}

} // namespace

TVerdictKind KindOf(TVerdict verdict)
{
    return RowOf(verdict).Kind;
}

bool IsWorse(TVerdict a, TVerdict b)
{
    return a > b;
}

std::string RouterWords(const TJudgement &judgement)
{
    return WithStatus(RowOf(judgement.Verdict).RouterWords, judgement.Status);
}

std::string VerdictAdvice(const TJudgement &judgement)
{
    return WithStatus(Translated("TReplyVerdict", RowOf(judgement.Verdict).Advice), judgement.Status);
}

TJudgement JudgeReply(std::string_view reply, const TReplyRules &rules)
{
    // The router's shells drop NUL bytes as they read; so must this.
    std::string bytes(reply);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    const std::vector<TRawLine> lines = RawLines(bytes);
    const std::optional<int32_t> status = lines.empty() ? std::nullopt : StatusOf(WithoutCr(lines.front().Text));
    if (!status)
        return {TVerdict::NoReply};
    switch (*status / 100) {
    case 2:
    case 4:
        break;
    case 3:
        return {TVerdict::Redirected, *status};
    case 5:
        return {TVerdict::ServerError, *status};
    default:
        return {TVerdict::UnknownReply, *status};
    }
    if (rules.Empty())
        return {StatusVerdict(*status, false), *status};
    const std::optional<TVerdict> verdict = BodyVerdict(BodyLines(lines), rules);
    return {verdict ? *verdict : StatusVerdict(*status, true), *status};
}

std::vector<std::string> ShownReplyRules(const TReplyRules &rules)
{
    if (rules.Empty())
        return {"replies judged by the HTTP status alone"};
    std::vector<std::string> shown = {LinesText(rules.Lines())};
    // In the order of the kinds, which is that of the variables in the file's header.
    for (size_t place = 0; place < ReplyKinds; ++place) {
        const auto kind = static_cast<TReplyKind>(place);
        const TReplyRules::TPatterns &patterns = rules.Patterns(kind);
        if (patterns.empty())
            continue;
        // As the variable holds them.
        std::string line = "  " + patterns.front();
        for (auto pattern = patterns.begin() + 1; pattern != patterns.end(); ++pattern)
            line.append("|").append(*pattern);
        shown.push_back(line.append(" -> ").append(RowOf(VerdictOfKind(kind)).RouterWords));
    }
    return shown;
}
