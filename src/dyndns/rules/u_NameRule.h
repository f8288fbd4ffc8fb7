#pragma once

#include <optional>
#include <string>
#include <string_view>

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
