#pragma once

#include <optional>
#include <string>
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

// The two names of an account that a provider updates.
enum class TNameKind { Hostname, Domain };

// Why the account's hostname or domain is no name a provider can update, or
// nothing when it is one. A name is labels of letters, digits, "-" and "_"
// separated by dots, a label at most 63 bytes, neither beginning nor ending
// with "-", and the name at most 253. A hostname may also be "*" or begin
// with "*." (a wildcard), or be "@" (the domain itself), and may be a
// comma-separated list of such names, which token providers take in one
// request. A name outside ASCII is refused with its xn-- form as the hint.
// The message names the field and the whole value.
std::optional<std::string> NameProblem(std::string_view value, TNameKind kind);
