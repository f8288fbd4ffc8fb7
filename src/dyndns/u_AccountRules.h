#pragma once

#include "u_DynDnsEntry.h"
#include "u_TextEncoding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TDynDnsProviders;
class TNorrikConfig;
struct TVariableValue;

// When accounts are checked: while the user types, at Update (and at the Keep
// of a question, and for the edits a Save takes over), at Save, at Generate
// Script (the window's and --write-script), when a file is opened, and by --check.
enum class TMoment : uint8_t { Typing, Update, Save, Script, Load, Check };
inline constexpr size_t MomentCount = 6;

// What a finding does at its moment: stops the action, is asked about (the
// user may go on), or is told.
enum class TRuling : uint8_t { None, Refuse, Ask, Warn, Inform };

// The fields of an account, as a finding names the one to change.
enum class TAccountField : uint8_t { Provider, Hostname, Domain, Username, Password };
inline constexpr size_t AccountFieldCount = 5;

// The value of a typed field (all but the provider, which is chosen).
std::string TDynDnsEntry::*ValueOf(TAccountField field);

// The rules an account and its file must keep. When each applies, and how,
// is the rulebook's table (RulingOf).
enum class TAccountRule : uint8_t {
    FieldFilledIn,      // a provider chosen; a domain, host name, and the user name and password it sends, entered
    FileCanStore,       // every character typed has a form in the file's encoding
    NoControlByte,      // which would reach the router's shell and terminal as it is
    UpdatableName,      // a host name and domain that a provider can update
    ReadsBack,          // every value written reads back unchanged from the file
    KnownProvider,      // a provider that the definitions hold
    ScriptableProvider, // a provider whose request the script can carry
    NoSingleQuote,      // which a router that reads the file with the shell cannot read
    NewsPlaceholders,   // the user name and password that New filled in, kept unchanged
    UniqueName,         // one account for each name at each provider
    PackageSwitch,      // the OPT_ switch, which says what file the accounts are written into
    PackageSwitchedOn,  // the package on, without which the router updates nothing
    SomeAccount,        // an account, without which the script updates nothing
    AccountCount,       // a DYNDNS_N that the accounts can be read by, and numbers that 32 bits hold
    SingleVariables,    // each variable of the package set once
    NoByteOrderMark,    // which the router's shell reads as part of the first line
    WellFormedLines,    // no line that begins like a variable but is none
};

// What a rule found, and where: the account by its place in the list, and
// the field to change. A message never shows a password.
struct TAccountFinding {
    TAccountRule Rule;
    TRuling Ruling;
    std::string Message;
    std::optional<size_t> Place;
    std::optional<TAccountField> Field;
};

// A finding that stops an action, as it is raised.
class EAccountRefused : public std::runtime_error {
public:
    explicit EAccountRefused(TAccountFinding finding)
        : std::runtime_error(finding.Message), FFinding(std::move(finding))
    {}
    const TAccountFinding &Finding() const { return FFinding; }

private:
    TAccountFinding FFinding;
};

// An account as the user edits it: its values in the file's bytes, and the
// fields whose text the file's encoding cannot store, which keep their last
// value that it could.
struct TAccountEdit {
    TDynDnsEntry Values;
    std::array<bool, AccountFieldCount> Unstorable{};

    bool operator==(const TAccountEdit &other) const = default;
};

// Every rule of the accounts in one place, each applied at the moments its
// row of the table names; the account model, the save, the script writer,
// the load problems and --check ask here alike.
class TAccountRules {
public:
    // Messages name an account's variables by the number a save gives the
    // account at a place: numberedAfter + place + 1
    // (TAccountSettings::NumberedAfter of the set as read).
    explicit TAccountRules(const TDynDnsProviders &providers, int32_t numberedAfter = 0);

    static TRuling RulingOf(TAccountRule rule, TMoment moment);
    // Whether Update asks the account for a value in the field: every field
    // but a user name or password that its provider's request does not send.
    bool Requires(const TDynDnsEntry &account, TAccountField field) const;
    const TDynDnsProviders &Providers() const { return *FProviders; }

    // Typing: what the field of the edit holds that is told at once.
    std::vector<TAccountFinding> OfTyping(const TAccountEdit &edit, TAccountField field, size_t place,
                                          TTextEncoding encoding) const;
    // Update: the edit of the account stored at place, with the variables a
    // save would write for it; the refusals first, in the order asked, then
    // the questions. What was read from the file and not changed stays as
    // it was read, where the table says so.
    std::vector<TAccountFinding> OfEdit(const TAccountEdit &edit, const TDynDnsEntry &stored, size_t place,
                                        TTextEncoding encoding, std::span<const TVariableValue> variables) const;
    // Update: the warning when the account at place updates the same name
    // as others, which an Update or a Duplicate made so.
    std::optional<TAccountFinding> OfSameName(std::span<const TDynDnsEntry *const> accounts, size_t place) const;

    // Save: a variable, written with that comment for the account at place
    // (none for the package's own variables).
    std::optional<TAccountFinding> OfSavedVariable(std::string_view name, std::string_view value,
                                                   std::string_view comment, const TDynDnsEntry *account,
                                                   std::optional<size_t> place) const;
    // Save: an account known neither by identifier nor by provider.
    std::optional<TAccountFinding> OfSavedProvider(const TDynDnsEntry &account, size_t place) const;
    // Save: accounts numbered after that number, whose numbers would pass
    // what 32 bits hold.
    TAccountFinding OfNumbers(int32_t numberedAfter) const;
    // Save: a set without the package's switch.
    std::optional<TAccountFinding> OfSwitch(bool hasSwitch, std::string_view package, TMoment moment,
                                            std::string_view fileNames = {}) const;

    // Save and Generate Script: an account that New added and whose user name
    // or password nobody has agreed to keep.
    std::optional<TAccountFinding> OfPlaceholders(const TDynDnsEntry &account, size_t place, TMoment moment) const;

    // Generate Script: every reason why the account cannot go into the script,
    // in the order checked.
    std::vector<TAccountFinding> OfScript(const TDynDnsEntry &account, size_t place) const;

    // Load and --check: what the opened set, with the accounts read from it,
    // holds that will not work as the user expects: what the moment tells (its
    // refusals are Save's and the script's to find). In a fixed order: the
    // package's switch, whether it is on, whether there is an account,
    // byte-order marks, lines that begin like a variable but are none, the
    // count, repeated variables, accounts that update the same name, then
    // each account's own, in list order. A message lists at most ten of
    // anything and says how many more.
    std::vector<TAccountFinding> OfOpenedFile(const TNorrikConfig &config, std::string_view package,
                                              std::span<const TDynDnsEntry *const> accounts, TMoment moment) const;

private:
    // What the accounts as read hold that a router or a provider will not
    // take as the user expects, each account's in list order.
    std::vector<TAccountFinding> OfStoredAccounts(std::span<const TDynDnsEntry *const> accounts, TMoment moment) const;
    std::string Variable(std::string_view prefix, size_t place) const;

    const TDynDnsProviders *FProviders;
    int32_t FNumberedAfter;
};
