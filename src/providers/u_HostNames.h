#pragma once

#include <string_view>

// An IPv4 address in dotted decimal, four numbers of 0 to 255 without
// leading zeros. The whole text is looked at.
bool IsIpv4Address(std::string_view text);

// An IPv6 address in any of its text forms. The whole text is looked at: a
// NUL or anything after it makes it no address.
bool IsIpv6Address(std::string_view text);

// A DNS name of letters, digits and hyphens (a dotted IPv4 address is one
// too), optionally ending in the root's dot, or an IPv6 address: what the
// router's netcat can connect to.
bool IsHostNameOrAddress(std::string_view host);
