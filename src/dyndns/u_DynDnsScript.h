#pragma once

#include "u_SaveNotes.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TDynDnsEntry;
class TDynDnsProviders;
class TProviderData;

// An account or provider that cannot go into the update script. Raised before
// anything is written; the message names the account or the provider, never
// an account's user name or password.
class EScriptRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "NAME=value" entries. A name is looked up without regard to case, the first
// entry of it winning; its value is everything after the first "=".
using TScriptVariables = std::vector<std::string>;

// Replaces every ${NAME} placeholder (NAME of capital letters and "_") with
// its value, an unknown name with nothing. Anything else, "${host}" for
// example, stays as written. Inserted values are not searched for
// placeholders again, so expansion always ends.
std::string ExpandVars(std::string_view text, const TScriptVariables &variables);

// The path with every "/" and "\" turned into the platform's delimiter.
std::string ToNativePath(std::string_view path);

// What the router will send for the account, for a person to read: the
// request line, and the Authorization header where the provider asks for
// one. The password and the secret stand as "***" (put in, not replaced
// afterwards), the router's address as $MYIP.
std::vector<std::string> ShownRequest(const TDynDnsEntry &account, const TProviderData &provider);

// How the router sends the provider's requests, for a person to read: "plain
// HTTP to HOST:80", "over TLS to HOST:443, else plain HTTP to HOST:80" or
// "over TLS only"; as data, like --check's other lines, or in the user's
// language, as the window shows it.
enum class TRouteText { AsData, Translated };
std::string RequestRoute(const TProviderData &provider, TRouteText text);

// Raises EScriptRefused for the first account that the rulebook keeps out of
// the script.
void CheckScriptAccounts(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers);

// The whole script for the accounts in list order, every line ended by LF.
// Refuses what CheckScriptAccounts refuses.
std::string ScriptText(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers);

// Checks, then replaces the file atomically with the script, readable,
// writable and executable by its owner only. A failed or short write raises
// the stream's error and leaves no half-written file. Returns what the user
// is to be told of a script that was written all the same.
TSaveNotes WriteScript(const std::string &fileName, std::span<const TDynDnsEntry *const> accounts,
                       const TDynDnsProviders &providers);
