#include "u_HostNames.h"

#include <algorithm>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {
// The longest text form, "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255".
constexpr size_t LongestIpv6Text = 45;

bool IsIpv6Char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool IsHostLabel(std::string_view label)
{
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-'
           && std::all_of(label.begin(), label.end(), [](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
              });
}
} // namespace

bool IsIpv4Address(std::string_view text)
{
    // Only digits and dots reach inet_pton, so no NUL cuts the text short.
    in_addr address{};
    return text.size() <= 15
           && std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); })
           && inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

bool IsIpv6Address(std::string_view text)
{
    // Every byte is checked before inet_pton, which reads only up to a NUL.
    if (text.empty() || text.size() > LongestIpv6Text || !std::all_of(text.begin(), text.end(), IsIpv6Char))
        return false;
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

bool IsHostNameOrAddress(std::string_view host)
{
    if (IsIpv6Address(host))
        return true;
    if (host.ends_with('.'))
        host.remove_suffix(1);
    if (host.empty() || host.size() > 253)
        return false;
    for (size_t start = 0;;) {
        const size_t dot = host.find('.', start);
        if (!IsHostLabel(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}
