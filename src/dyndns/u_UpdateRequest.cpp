#include "u_UpdateRequest.h"

#include "base64.h"
#include "u_AppInfo.h"
#include "u_DynDnsEntry.h"
#include "u_HostNames.h"
#include "u_Kalmora.h"

#include <algorithm>
#include <optional>

namespace {

// The account values a template can name.
struct TAccountPlaceholder {
    std::string_view Name;
    std::string TDynDnsEntry::*Field;
};
constexpr std::string_view AddressName = "MYIP";
const TAccountPlaceholder AccountPlaceholders[] = {
    {"DYNDNS_USER", &TDynDnsEntry::Username},
    {"DYNDNS_PASSWORD", &TDynDnsEntry::Password},
    {"DYNDNS_HOST", &TDynDnsEntry::Hostname},
    {"DYNDNS_DOMAIN", &TDynDnsEntry::Domain},
};

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// RFC 3986: only the unreserved characters stand as they are, so a value
// holding "&", "#", "%" or a space reaches the provider as typed.
std::string PercentEncoded(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out.append(1, '%').append(1, Hex[byte >> 4]).append(1, Hex[byte & 0x0F]);
        }
    }
    return out;
}

struct TPlaceholder {
    size_t Start;
    size_t End;
    std::string_view Name;
};

// The first placeholder at or after from: a ${NAME} of capital letters and
// "_", or a bare $MYIP that no letter, digit or "_" follows, as a shell
// reads it.
std::optional<TPlaceholder> NextPlaceholder(std::string_view text, size_t from)
{
    std::optional<TPlaceholder> found;
    for (size_t start = text.find("${", from); start != std::string_view::npos; start = text.find("${", start + 1)) {
        size_t end = start + 2;
        while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || text[end] == '_'))
            ++end;
        if (end > start + 2 && end < text.size() && text[end] == '}') {
            found = TPlaceholder{start, end + 1, text.substr(start + 2, end - start - 2)};
            break;
        }
    }
    const size_t before = found ? found->Start : text.size();
    for (size_t start = text.find("$MYIP", from); start < before; start = text.find("$MYIP", start + 1)) {
        const size_t end = start + 5;
        if (end == text.size() || !(IsAsciiLetterOrDigit(text[end]) || text[end] == '_'))
            return TPlaceholder{start, end, AddressName};
    }
    return found;
}

// The account's field that a placeholder names; none for any other name.
std::string TDynDnsEntry::*FieldOf(std::string_view name)
{
    for (const TAccountPlaceholder &placeholder : AccountPlaceholders)
        if (name == placeholder.Name)
            return placeholder.Field;
    return nullptr;
}

// Every name of a host list joined with the domain, the names apart by an
// encoded comma: "a,b" and "example.net" make
// "a.example.net%2Cb.example.net". "@" is the domain itself, as
// "@.example.net" is no name a provider takes for it.
std::string FullNames(std::string_view hosts, std::string_view domain)
{
    std::string names;
    for (size_t start = 0;;) {
        const size_t comma = std::min(hosts.find(',', start), hosts.size());
        const std::string_view host = hosts.substr(start, comma - start);
        if (!names.empty())
            names += "%2C";
        if (host != "@")
            names.append(PercentEncoded(host)).append(".");
        names.append(PercentEncoded(domain));
        if (comma == hosts.size())
            return names;
        start = comma + 1;
    }
}

// A target as the server gets it, with the address written in.
class TSentTarget : public TTargetWriter {
public:
    TSentTarget(std::string &text, std::string_view address) : FText(text), FAddress(address) {}
    void Literal(std::string_view text) override { FText.append(text); }
    void Value(std::string_view encoded, bool /*password*/) override { FText.append(encoded); }
    void Address() override { FText.append(FAddress); }

private:
    std::string &FText;
    std::string_view FAddress;
};

std::string Head(const TUpdateRequest &request, TTransport transport)
{
    const bool tls = transport == TTransport::Tls;
    std::string host = IsIpv6Address(request.Host) ? "[" + request.Host + "]" : request.Host;
    const int32_t port = tls ? request.TlsPort : request.Port;
    if (port != (tls ? 443 : 80))
        host.append(":").append(std::to_string(port));
    std::string head = "GET " + request.Target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : request.Headers)
        head.append(name).append(": ").append(value).append("\r\n");
    return head.append("\r\n");
}

} // namespace

TRequestTemplate::TRequestTemplate(std::string_view url)
{
    constexpr std::string_view JoinedNames = "${DYNDNS_HOST}.${DYNDNS_DOMAIN}";
    size_t done = 0;
    for (auto placeholder = NextPlaceholder(url, 0); placeholder; placeholder = NextPlaceholder(url, done)) {
        if (placeholder->Start > done)
            FPieces.push_back({.Kind = TKind::Text, .Text = std::string(url.substr(done, placeholder->Start - done))});
        if (url.substr(placeholder->Start).starts_with(JoinedNames)) {
            FPieces.push_back({.Kind = TKind::FullNames, .Text = {}});
            done = placeholder->Start + JoinedNames.size();
            continue;
        }
        std::string TDynDnsEntry::*field = FieldOf(placeholder->Name);
        const TKind kind = field != nullptr                   ? TKind::Field
                           : placeholder->Name == AddressName ? TKind::Address
                                                              : TKind::Nothing;
        FPieces.push_back({.Kind = kind, .Text = {}, .Field = field});
        done = placeholder->End;
    }
    if (done < url.size())
        FPieces.push_back({.Kind = TKind::Text, .Text = std::string(url.substr(done))});
}

bool TRequestTemplate::NamesAddress() const
{
    return std::any_of(FPieces.begin(), FPieces.end(),
                       [](const TPiece &piece) { return piece.Kind == TKind::Address; });
}

void TRequestTemplate::WriteTarget(const TDynDnsEntry &account, TTargetWriter &writer) const
{
    for (const TPiece &piece : FPieces) {
        switch (piece.Kind) {
        case TKind::Text:
            writer.Literal(piece.Text);
            break;
        case TKind::Field:
            writer.Value(PercentEncoded(account.*piece.Field), piece.Field == &TDynDnsEntry::Password);
            break;
        case TKind::FullNames:
            writer.Value(FullNames(account.Hostname, account.Domain), false);
            break;
        case TKind::Address:
            writer.Address();
            break;
        case TKind::Nothing:
            break;
        }
    }
}

std::string UserAgent()
{
    return std::string(AppInfo::ProductToken) + "/" + AppInfo::Version + " " + AppInfo::ContactAddress;
}

std::string AccountSecret(const TDynDnsEntry &account)
{
    return CalcSecret(account.Username + ":" + account.Password);
}

TUpdateRequest UpdateRequest(const TDynDnsEntry &account, const TProviderData &provider, std::string_view address)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const TRequestTemplate request(method.Url());
    TUpdateRequest result{.Host = method.Host(),
                          .Port = method.Port(),
                          .Tls = method.Tls(),
                          .TlsPort = method.TlsPort(),
                          .Target = {},
                          .Headers = {},
                          .SendsAddress = request.NamesAddress()};
    TSentTarget target(result.Target, address);
    request.WriteTarget(account, target);
    // In the order of the script's request lines after its Host line; the
    // script's prelude writes the same.
    if (method.AuthBasic())
        result.Headers.emplace_back("Authorization", "Basic " + AccountSecret(account));
    result.Headers.emplace_back("User-Agent", UserAgent());
    result.Headers.emplace_back("Connection", "close");
    return result;
}

std::vector<std::string> RequestHosts(const TDynDnsEntry &account, const TProviderData &provider)
{
    if (provider.UpdateMethod().NamesPerRequest() == TNamesPerRequest::List)
        return {account.Hostname};
    std::vector<std::string> hosts;
    const std::string_view list = account.Hostname;
    for (size_t start = 0;;) {
        const size_t comma = std::min(list.find(',', start), list.size());
        hosts.emplace_back(list.substr(start, comma - start));
        if (comma == list.size())
            return hosts;
        start = comma + 1;
    }
}

std::vector<std::string> UpdateRequests(const TDynDnsEntry &account, const TProviderData &provider,
                                        std::string_view address, TTransport transport)
{
    std::vector<std::string> heads;
    TDynDnsEntry one(account);
    for (std::string &host : RequestHosts(account, provider)) {
        one.Hostname = std::move(host);
        heads.push_back(Head(UpdateRequest(one, provider, address), transport));
    }
    return heads;
}
