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

std::string ValueOf(std::string_view name, const TDynDnsEntry &account, std::string_view address)
{
    if (name == AddressName)
        return std::string(address);
    for (const TAccountPlaceholder &placeholder : AccountPlaceholders)
        if (name == placeholder.Name)
            return PercentEncoded(account.*placeholder.Field);
    return {};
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

// The request target: the template with its placeholders filled in. Host and
// domain joined by a dot take a host list name by name.
std::string Target(std::string_view url, const TDynDnsEntry &account, std::string_view address)
{
    constexpr std::string_view JoinedNames = "${DYNDNS_HOST}.${DYNDNS_DOMAIN}";
    std::string target;
    size_t done = 0;
    for (auto placeholder = NextPlaceholder(url, 0); placeholder; placeholder = NextPlaceholder(url, done)) {
        target.append(url.substr(done, placeholder->Start - done));
        if (url.substr(placeholder->Start).starts_with(JoinedNames)) {
            target += FullNames(account.Hostname, account.Domain);
            done = placeholder->Start + JoinedNames.size();
        } else {
            target += ValueOf(placeholder->Name, account, address);
            done = placeholder->End;
        }
    }
    return target.append(url.substr(done));
}

std::string Head(const TDynDnsEntry &account, const TProviderData &provider, std::string_view address,
                 TTransport transport)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const bool tls = transport == TTransport::Tls;
    std::string host = IsIpv6Address(method.Host()) ? "[" + method.Host() + "]" : method.Host();
    const int32_t port = tls ? method.TlsPort() : method.Port();
    if (port != (tls ? 443 : 80))
        host.append(":").append(std::to_string(port));
    std::string head = "GET " + Target(method.Url(), account, address) + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (method.AuthBasic())
        head.append("Authorization: Basic ")
            .append(CalcSecret(account.Username + ":" + account.Password))
            .append("\r\n");
    return head.append("User-Agent: ")
        .append(AppInfo::ProductToken)
        .append("/")
        .append(AppInfo::Version)
        .append(" ")
        .append(AppInfo::ContactAddress)
        .append("\r\nConnection: close\r\n\r\n");
}

} // namespace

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
        heads.push_back(Head(one, provider, address, transport));
    }
    return heads;
}
