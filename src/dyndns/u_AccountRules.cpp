#include "u_AccountRules.h"

#include "u_BwException.h"
#include "u_BwStringfunc.h"
#include "u_ConfigLine.h"
#include "u_DuplicateVariables.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NameRule.h"
#include "u_NorrikConfig.h"
#include "u_SameNames.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>

namespace {

constexpr TRuling _ = TRuling::None;
constexpr TRuling Refuse = TRuling::Refuse;
constexpr TRuling Ask = TRuling::Ask;
constexpr TRuling Warn = TRuling::Warn;
constexpr TRuling Inform = TRuling::Inform;

// The rulebook: what each rule does at each moment. Typing tells at once,
// in passing, what Update will refuse. Where a rule judges only what the
// user changed, a value read from the file and left alone is written back
// as it was read: the file is the user's, and a Save that only switches the
// package off must not fail on it.
struct TRuleRow {
    TAccountRule Rule;
    std::array<TRuling, MomentCount> At; // by TMoment
    bool ChangedOnly;                    // at Update: only the fields the user changed
};
// A table to be read as one, column by column.
// clang-format off
constexpr TRuleRow Rulebook[] = {
    //                                   Typing  Update  Save    Script  Load    Check     changed only
    {TAccountRule::FieldFilledIn,      {_,      Refuse, _,      _,      _,      _},      false},
    {TAccountRule::FileCanStore,       {Warn,   Refuse, _,      _,      _,      _},      false},
    {TAccountRule::NoControlByte,      {Warn,   Refuse, _,      Refuse, _,      Refuse}, true},
    {TAccountRule::UpdatableName,      {_,      Refuse, _,      Refuse, Warn,   Refuse}, true},
    {TAccountRule::ReadsBack,          {_,      Refuse, Refuse, _,      _,      Refuse}, false},
    {TAccountRule::KnownProvider,      {_,      _,      Refuse, Refuse, _,      Refuse}, false},
    {TAccountRule::ScriptableProvider, {_,      _,      _,      Refuse, _,      Refuse}, false},
    {TAccountRule::NoSingleQuote,      {_,      Ask,    _,      _,      _,      Warn},   true},
    {TAccountRule::NewsPlaceholders,   {_,      _,      Ask,    Ask,    _,      _},      false},
    {TAccountRule::UniqueName,         {_,      Warn,   _,      _,      Warn,   Warn},   false},
    {TAccountRule::PackageSwitch,      {_,      _,      Refuse, _,      Inform, Refuse}, false},
    {TAccountRule::PackageSwitchedOn,  {_,      _,      _,      _,      _,      Warn},   false},
    {TAccountRule::SomeAccount,        {_,      _,      _,      _,      _,      Warn},   false},
    {TAccountRule::AccountCount,       {_,      _,      Refuse, _,      Warn,   Warn},   false},
    {TAccountRule::SingleVariables,    {_,      _,      _,      _,      Warn,   Warn},   false},
    {TAccountRule::NoByteOrderMark,    {_,      _,      _,      _,      Warn,   Warn},   false},
    {TAccountRule::WellFormedLines,    {_,      _,      _,      _,      Warn,   Warn},   false},
};
// clang-format on

// A row for every rule, in the order of their names, so that a rule finds its row by its value.
constexpr bool RowsInOrder()
{
    for (size_t row = 0; row < std::size(Rulebook); ++row)
        if (static_cast<size_t>(Rulebook[row].Rule) != row)
            return false;
    return std::size(Rulebook) == static_cast<size_t>(TAccountRule::WellFormedLines) + 1;
}
static_assert(RowsInOrder());

const TRuleRow &RowOf(TAccountRule rule)
{
    return Rulebook[static_cast<size_t>(rule)];
}

bool Applies(TAccountRule rule, TMoment moment)
{
    return TAccountRules::RulingOf(rule, moment) != TRuling::None;
}

// The fields that are typed, each with its messages as whole sentences, so
// that a translation can make its words agree with the field's.
struct TTypedField {
    TAccountField Field;
    std::string TDynDnsEntry::*Value;
    std::string_view Prefix; // of the variable that holds it
    std::optional<TNameKind> Name;
    const char *Missing;
    const char *NotStorable;
    const char *ControlByte;
    const char *Quote;
};
// In the order Update checks them.
const TTypedField TypedFields[] = {
    {TAccountField::Domain, &TDynDnsEntry::Domain, "DYNDNS_DOMAIN_", TNameKind::Domain,
     QT_TRANSLATE_NOOP("TAccountRules", "You must enter or select a domain."),
     QT_TRANSLATE_NOOP("TAccountRules", "The domain holds a character that the file's encoding, %s, cannot store."),
     QT_TRANSLATE_NOOP("TAccountRules", "The domain of the account %s (%s) holds the control character %s, which the "
                                        "router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The domain of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
    {TAccountField::Hostname, &TDynDnsEntry::Hostname, "DYNDNS_HOST_", TNameKind::Hostname,
     QT_TRANSLATE_NOOP("TAccountRules", "You must enter a hostname."),
     QT_TRANSLATE_NOOP("TAccountRules", "The host name holds a character that the file's encoding, %s, cannot store."),
     QT_TRANSLATE_NOOP("TAccountRules", "The hostname of the account %s (%s) holds the control character %s, which "
                                        "the router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The hostname of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
    {TAccountField::Username, &TDynDnsEntry::Username, "DYNDNS_USER_", std::nullopt,
     QT_TRANSLATE_NOOP("TAccountRules", "You must enter a username."),
     QT_TRANSLATE_NOOP("TAccountRules", "The user name holds a character that the file's encoding, %s, cannot store."),
     QT_TRANSLATE_NOOP("TAccountRules", "The username of the account %s (%s) holds the control character %s, which "
                                        "the router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The username of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
    {TAccountField::Password, &TDynDnsEntry::Password, "DYNDNS_PASSWORD_", std::nullopt,
     QT_TRANSLATE_NOOP("TAccountRules", "You must enter a password."),
     QT_TRANSLATE_NOOP("TAccountRules", "The password holds a character that the file's encoding, %s, cannot store."),
     QT_TRANSLATE_NOOP("TAccountRules", "The password of the account %s (%s) holds the control character %s, which "
                                        "the router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The password of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
};

// What Update asks for where the provider's request sends a user name or a
// password and the field is empty, in the provider's word for it, by
// TUserField and TPasswordField; none where it sends none.
constexpr const char *UserMissing[] = {
    QT_TRANSLATE_NOOP("TAccountRules", "You must enter a username."),
    QT_TRANSLATE_NOOP("TAccountRules", "You must enter the e-mail address as the user name."),
    QT_TRANSLATE_NOOP("TAccountRules", "You must enter the account ID as the user name."),
    QT_TRANSLATE_NOOP("TAccountRules",
                      "You must enter the full host name, such as home.example.net, as the user name."),
    nullptr,
};
static_assert(std::size(UserMissing) == static_cast<size_t>(TUserField::None) + 1);
constexpr const char *PasswordMissing[] = {
    QT_TRANSLATE_NOOP("TAccountRules", "You must enter a password."),
    QT_TRANSLATE_NOOP("TAccountRules", "You must enter the token."),
    QT_TRANSLATE_NOOP("TAccountRules", "You must enter the key."),
    nullptr,
};
static_assert(std::size(PasswordMissing) == static_cast<size_t>(TPasswordField::None) + 1);

// The message for the field, empty, of an account of the provider; none
// where the provider's request does not send it. An account without a
// known provider asks for every field.
const char *MissingMessage(const TTypedField &typed, const TProviderData *provider)
{
    if (provider == nullptr)
        return typed.Missing;
    const TAccountFields &fields = provider->AccountFields();
    switch (typed.Field) {
    case TAccountField::Username:
        return UserMissing[static_cast<size_t>(fields.User)];
    case TAccountField::Password:
        return PasswordMissing[static_cast<size_t>(fields.Password)];
    default:
        return typed.Missing;
    }
}

// The fields in the order the account's variables are written, which is
// the order their refusals are told in, beside the list of the messages.
const TAccountField StoredOrder[] = {TAccountField::Hostname, TAccountField::Domain, TAccountField::Username,
                                     TAccountField::Password};

const TTypedField &TypedField(TAccountField field)
{
    for (const TTypedField &typed : TypedFields)
        if (typed.Field == field)
            return typed;
    BW_ASSERT(false);
    return TypedFields[0];
}

size_t Index(TAccountField field)
{
    return static_cast<size_t>(field);
}

TAccountFinding Found(TAccountRule rule, TMoment moment, std::string message, std::optional<size_t> place,
                      std::optional<TAccountField> field = std::nullopt)
{
    return {.Rule = rule,
            .Ruling = TAccountRules::RulingOf(rule, moment),
            .Message = std::move(message),
            .Place = place,
            .Field = field};
}

// The account's name is shown escaped, for the bytes that make it refused.
std::optional<TAccountFinding> ControlByteIn(const TDynDnsEntry &account, const TTypedField &field, size_t place,
                                             const std::string &variable, TMoment moment)
{
    const std::string &value = account.*field.Value;
    const auto at = FirstControlByte(value);
    if (!at)
        return std::nullopt;
    return Found(TAccountRule::NoControlByte, moment,
                 Format(Translated("TAccountRules", field.ControlByte),
                        {ShownText(account.FullName()), variable, ByteText(value[*at])}),
                 place, field.Field);
}

// A control byte is refused on its own.
std::optional<TAccountFinding> NameIn(const TDynDnsEntry &account, const TTypedField &field, size_t place,
                                      TMoment moment, bool namingTheAccount)
{
    const std::string &value = account.*field.Value;
    if (!field.Name || FirstControlByte(value))
        return std::nullopt;
    std::optional<std::string> problem = NameProblem(value, *field.Name);
    if (!problem)
        return std::nullopt;
    if (namingTheAccount)
        problem = Format(Translated("TAccountRules", "Account %d, %s: %s Kalmora keeps it as the file has it, but "
                                                     "Generate Script refuses it until it is changed."),
                         {static_cast<int64_t>(place) + 1, ShownText(account.FullName()), *problem});
    return Found(TAccountRule::UpdatableName, moment, std::move(*problem), place, field.Field);
}

bool HoldsSingleQuote(std::string_view value)
{
    return value.find('\'') != std::string_view::npos;
}

// Asked once for the fields where the user typed one; names hold none, as
// Update refuses it there.
std::optional<TAccountFinding> QuoteQuestion(const TDynDnsEntry &edited, const TDynDnsEntry &stored, size_t place)
{
    const auto typed = [&](std::string TDynDnsEntry::*field) {
        return HoldsSingleQuote(edited.*field) && edited.*field != stored.*field;
    };
    const bool username = typed(&TDynDnsEntry::Username);
    const bool password = typed(&TDynDnsEntry::Password);
    if (!username && !password)
        return std::nullopt;
    const char *text =
        !password   ? QT_TRANSLATE_NOOP("TAccountRules", "The username contains a single quote ('). A router that "
                                                           "reads its configuration with the shell cannot read this "
                                                           "file then.")
        : !username ? QT_TRANSLATE_NOOP("TAccountRules", "The password contains a single quote ('). A router that "
                                                         "reads its configuration with the shell cannot read this "
                                                         "file then.")
                    : QT_TRANSLATE_NOOP("TAccountRules", "The username and the password contain single quotes ('). "
                                                         "A router that reads its configuration with the shell "
                                                         "cannot read this file then.");
    return Found(TAccountRule::NoSingleQuote, TMoment::Update, Translated("TAccountRules", text), place,
                 username ? TAccountField::Username : TAccountField::Password);
}

// Which field a variable of an account holds; the secret is made of the
// user name and the password, and stands for the password.
std::optional<TAccountField> FieldOfVariable(std::string_view name)
{
    if (name.starts_with("DYNDNS_PROVIDER_"))
        return TAccountField::Provider;
    for (const TTypedField &field : TypedFields)
        if (name.starts_with(field.Prefix))
            return field.Field;
    return name.starts_with("DYNDNS_SECRET_") ? std::optional(TAccountField::Password) : std::nullopt;
}

// Names the variable and the account, never the value: it may be a password.
TAccountFinding NotReadBack(std::string_view name, const TDynDnsEntry *account, std::optional<size_t> place,
                            TMoment moment)
{
    const std::string message =
        account != nullptr
            ? Format(Translated("TAccountRules", "The account %s cannot be saved: %s would not read back unchanged "
                                                 "from the file (a line break, or a quote followed by \"#\")."),
                     {ShownText(account->FullName()), name})
            : Format(Translated("TAccountRules", "%s cannot be saved: it would not read back unchanged from the "
                                                 "file (a line break, or a quote followed by \"#\")."),
                     {name});
    return Found(TAccountRule::ReadsBack, moment, message, place,
                 account != nullptr ? FieldOfVariable(name) : std::nullopt);
}

// The most that a message lists of anything: a box that lists more would
// not fit on the screen, and a million repeats would not fit in memory.
constexpr size_t Shown = 10;

// The first lines of all those there are, and a last one that says how many more.
std::string BoundedLines(const std::vector<std::string> &first, size_t all)
{
    std::string text;
    for (size_t at = 0; at < first.size(); ++at)
        text.append(at > 0 ? "\n" : "").append(first[at]);
    if (all > first.size())
        text +=
            "\n" + Format(Translated("TAccountRules", "... and %d more."), {static_cast<int64_t>(all - first.size())});
    return text;
}

// "4, 17", or the first numbers and how many more there are.
std::string BoundedNumbers(std::span<const int32_t> numbers)
{
    std::string text;
    for (size_t at = 0; at < std::min(numbers.size(), Shown); ++at)
        text.append(at > 0 ? ", " : "").append(IntToStr(numbers[at]));
    if (numbers.size() <= Shown)
        return text;
    return Format(Translated("TAccountRules", "%s and %d more"), {text, static_cast<int64_t>(numbers.size() - Shown)});
}

std::string FileNames(const TNorrikConfig &config)
{
    std::string names;
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        names.append(place > 0 ? ", " : "").append(config.Files().At(place)->FileName);
    return names;
}

// The lines of the file that begin like a variable but are none, by their
// numbers in the file and their names; none when it has no such line.
std::optional<std::string> BrokenVariablesMessage(const TNorrikConfig &config, const TConfigFile &file)
{
    std::vector<std::string> lines;
    size_t all = 0;
    int32_t number = 0;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine &line = *config.LineAt(place);
        if (line.File() != &file)
            continue;
        ++number;
        if (!line.IsComment())
            continue;
        const std::string_view name = TConfigLine::NameOfBrokenVariable(line.Comment());
        if (name.empty())
            continue;
        if (++all <= Shown)
            lines.push_back(Format(Translated("TAccountRules", "line %d (%s)"), {number, name}));
    }
    if (all == 0)
        return std::nullopt;
    return Format(Translated("TAccountRules", "The file %s holds lines that begin like a variable but are none, so "
                                              "Kalmora passes them over, while the router's shell reads them "
                                              "otherwise (a quote is missing, or text follows the closing quote):\n"
                                              "%s"),
                  {file.FileName, BoundedLines(lines, all)});
}

std::string RepeatsMessage(const TConfigFile &file, const std::vector<TDuplicateVariable> &repeated)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < std::min(repeated.size(), Shown); ++at)
        lines.push_back(Format(Translated("TAccountRules", "%s (lines %s)"),
                               {repeated[at].Name, BoundedNumbers(repeated[at].Lines)}));
    return Format(Translated("TAccountRules", "The file %s sets these DynDNS variables more than once:\n%s\n"
                                              "Kalmora shows and changes the first line of each, but the router "
                                              "uses the last, so a change made here may have no effect there."),
                  {file.FileName, BoundedLines(lines, repeated.size())});
}

std::string SameNamesMessage(std::span<const TDynDnsEntry *const> accounts,
                             const std::vector<std::vector<size_t>> &groups, const TDynDnsProviders &providers)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < std::min(groups.size(), Shown); ++at) {
        const TDynDnsEntry &first = *accounts[groups[at].front()];
        const TProviderData *provider = ProviderOf(first, providers);
        const std::string &providerName = provider != nullptr ? provider->Name()
                                          : first.ProviderId  ? *first.ProviderId
                                                              : first.Provider;
        std::vector<int32_t> numbers;
        for (const size_t place : groups[at])
            numbers.push_back(static_cast<int32_t>(place) + 1);
        lines.push_back(Format(Translated("TAccountRules", "%s at %s (accounts %s)"),
                               {ShownText(first.FullName()), ShownText(providerName), BoundedNumbers(numbers)}));
    }
    return Format(Translated("TAccountRules", "These accounts update the same name at the same provider, so the "
                                              "router sends each of their updates more than once:\n%s"),
                  {BoundedLines(lines, groups.size())});
}

// What the rules for DYNDNS_N look at.
struct TCountFacts {
    TStoredAccountCount Stored;
    int64_t Accounts; // those read
    int32_t NumberedAfter;

    bool Unreadable() const { return Stored.Text && !Stored.Number; }
};

bool HasBlanksAround(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// Each says what Save will write instead.
struct TCountRule {
    bool (*Applies)(const TCountFacts &count);
    std::string (*Message)(const TCountFacts &count);
};
const TCountRule CountRules[] = {
    {[](const TCountFacts &c) { return c.Unreadable() && c.NumberedAfter == 0; },
     [](const TCountFacts &c) {
         return Format(Translated("TAccountRules", "DYNDNS_N holds '%s', which is no number of accounts, and the file "
                                                   "holds no account. Save writes the number of the accounts shown."),
                       {ShownText(*c.Stored.Text)});
     }},
    {[](const TCountFacts &c) { return c.Unreadable() && c.NumberedAfter > 0; },
     [](const TCountFacts &c) {
         return Format(
             Translated("TAccountRules",
                        "DYNDNS_N holds '%s', which is no number of accounts, so no account was read, though the file "
                        "holds variables of accounts up to number %d. Save numbers the accounts you add from %d on, "
                        "so that it overwrites none of them, and writes DYNDNS_N as the number of the last (%d "
                        "with none added): the router then reads the file's accounts as well. If it should not, "
                        "correct DYNDNS_N in the file first."),
             {ShownText(*c.Stored.Text), c.NumberedAfter, static_cast<int64_t>(c.NumberedAfter) + 1, c.NumberedAfter});
     }},
    {[](const TCountFacts &c) { return c.Stored.Number && HasBlanksAround(*c.Stored.Text); },
     [](const TCountFacts &c) {
         return Format(Translated("TAccountRules", "DYNDNS_N holds '%s', which Kalmora reads as %d, as the router's "
                                                   "shell does. Save writes it without the blanks, as the number of "
                                                   "the accounts shown."),
                       {ShownText(*c.Stored.Text), *c.Stored.Number});
     }},
    {[](const TCountFacts &c) { return c.Stored.Number && *c.Stored.Number > c.Accounts; },
     [](const TCountFacts &c) {
         return Format(Translated("TAccountRules",
                                  "DYNDNS_N says %d accounts, but the file holds a DYNDNS_PROVIDER_n for only %d of "
                                  "the numbers 1 to %d, and Kalmora shows those. Save numbers the accounts shown from "
                                  "1 on and writes DYNDNS_N as their number."),
                       {*c.Stored.Number, c.Accounts, *c.Stored.Number});
     }},
};

// The script prints the provider's name through printf's format, where a
// backslash begins a control sequence ("\c" ends the output), so a
// backslash is refused there. The request goes through printf's "%s", which
// takes its argument as it is.
bool ScriptCarries(const TProviderData &provider)
{
    return provider.Name().find('\\') == std::string::npos;
}

} // namespace

std::string TDynDnsEntry::*ValueOf(TAccountField field)
{
    BW_ASSERT(field != TAccountField::Provider);
    return TypedField(field).Value;
}

TAccountRules::TAccountRules(const TDynDnsProviders &providers, int32_t numberedAfter)
    : FProviders(&providers), FNumberedAfter(numberedAfter)
{}

std::string TAccountRules::Variable(std::string_view prefix, size_t place) const
{
    return std::string(prefix) + IntToStr(static_cast<int64_t>(FNumberedAfter) + static_cast<int64_t>(place) + 1);
}

TRuling TAccountRules::RulingOf(TAccountRule rule, TMoment moment)
{
    return RowOf(rule).At[static_cast<size_t>(moment)];
}

bool TAccountRules::Requires(const TDynDnsEntry &account, TAccountField field) const
{
    return field == TAccountField::Provider
           || MissingMessage(TypedField(field), ProviderOf(account, *FProviders)) != nullptr;
}

std::vector<TAccountFinding> TAccountRules::OfTyping(const TAccountEdit &edit, TAccountField field, size_t place,
                                                     TTextEncoding encoding) const
{
    std::vector<TAccountFinding> findings;
    if (field == TAccountField::Provider)
        return findings;
    const TTypedField &typed = TypedField(field);
    if (edit.Unstorable[Index(field)] && Applies(TAccountRule::FileCanStore, TMoment::Typing))
        findings.push_back(Found(TAccountRule::FileCanStore, TMoment::Typing,
                                 Format(Translated("TAccountRules", typed.NotStorable), {EncodingName(encoding)}),
                                 place, field));
    else if (Applies(TAccountRule::NoControlByte, TMoment::Typing))
        if (auto found = ControlByteIn(edit.Values, typed, place, Variable(typed.Prefix, place), TMoment::Typing))
            findings.push_back(std::move(*found));
    return findings;
}

std::vector<TAccountFinding> TAccountRules::OfEdit(const TAccountEdit &edit, const TDynDnsEntry &stored, size_t place,
                                                   TTextEncoding encoding,
                                                   std::span<const TVariableValue> variables) const
{
    constexpr TMoment Update = TMoment::Update;
    const TDynDnsEntry &values = edit.Values;
    const auto changed = [&](TAccountRule rule, const TTypedField &field) {
        return !RowOf(rule).ChangedOnly || values.*field.Value != stored.*field.Value;
    };
    std::vector<TAccountFinding> findings;
    // What Update stops at first is what it shows, so the order is the user's:
    // the provider, then the fields from the top.
    const TProviderData *provider = ProviderOf(values, *FProviders);
    if (provider == nullptr)
        findings.push_back(Found(TAccountRule::FieldFilledIn, Update,
                                 Translated("TAccountRules", "You must select a provider."), place,
                                 TAccountField::Provider));
    for (const TTypedField &field : TypedFields)
        if (const char *missing = MissingMessage(field, provider); missing != nullptr && (values.*field.Value).empty())
            findings.push_back(
                Found(TAccountRule::FieldFilledIn, Update, Translated("TAccountRules", missing), place, field.Field));
    for (const TAccountField field : StoredOrder)
        if (edit.Unstorable[Index(field)])
            findings.push_back(
                Found(TAccountRule::FileCanStore, Update,
                      Format(Translated("TAccountRules", TypedField(field).NotStorable), {EncodingName(encoding)}),
                      place, field));
    for (const TAccountField field : StoredOrder)
        if (changed(TAccountRule::NoControlByte, TypedField(field)))
            if (auto found =
                    ControlByteIn(values, TypedField(field), place, Variable(TypedField(field).Prefix, place), Update))
                findings.push_back(std::move(*found));
    for (const TVariableValue &variable : variables)
        if (!TConfigLine::ReadsBackAs(variable.Name, variable.Value, variable.Comment))
            findings.push_back(NotReadBack(variable.Name, &values, place, Update));
    for (const TAccountField field : StoredOrder)
        if (changed(TAccountRule::UpdatableName, TypedField(field)))
            if (auto found = NameIn(values, TypedField(field), place, Update, false))
                findings.push_back(std::move(*found));
    std::erase_if(findings, [](const TAccountFinding &f) { return f.Ruling == TRuling::None; });
    if (Applies(TAccountRule::NoSingleQuote, Update))
        if (auto question = QuoteQuestion(values, stored, place))
            findings.push_back(std::move(*question));
    return findings;
}

std::optional<TAccountFinding> TAccountRules::OfSameName(std::span<const TDynDnsEntry *const> accounts,
                                                         size_t place) const
{
    if (!Applies(TAccountRule::UniqueName, TMoment::Update))
        return std::nullopt;
    const std::vector<size_t> group = SameNameGroupOf(accounts, place, *FProviders);
    if (group.size() < 2)
        return std::nullopt;
    return Found(TAccountRule::UniqueName, TMoment::Update, SameNamesMessage(accounts, {group}, *FProviders), place);
}

std::optional<TAccountFinding> TAccountRules::OfSavedVariable(std::string_view name, std::string_view value,
                                                              std::string_view comment, const TDynDnsEntry *account,
                                                              std::optional<size_t> place) const
{
    if (TConfigLine::ReadsBackAs(name, value, comment))
        return std::nullopt;
    return NotReadBack(name, account, place, TMoment::Save);
}

std::optional<TAccountFinding> TAccountRules::OfSavedProvider(const TDynDnsEntry &account, size_t place) const
{
    // An identifier the definitions lack is written back as read, so that the
    // account is not lost.
    if (account.ProviderId || ProviderOf(account, *FProviders) != nullptr)
        return std::nullopt;
    return Found(TAccountRule::KnownProvider, TMoment::Save,
                 Format(Translated("TAccountRules", "The account %s has no provider that the provider definitions "
                                                    "know. Choose a provider for it, then save again."),
                        {ShownText(account.FullName())}),
                 place, TAccountField::Provider);
}

TAccountFinding TAccountRules::OfNumbers(int32_t numberedAfter) const
{
    return Found(TAccountRule::AccountCount, TMoment::Save,
                 Format(Translated("TAccountRules", "The accounts cannot be saved behind account %d of the file: "
                                                    "their numbers would pass %d. Correct DYNDNS_N in the file first."),
                        {numberedAfter, INT32_MAX}),
                 std::nullopt);
}

std::optional<TAccountFinding> TAccountRules::OfSwitch(bool hasSwitch, std::string_view package, TMoment moment,
                                                       std::string_view fileNames) const
{
    if (hasSwitch || !Applies(TAccountRule::PackageSwitch, moment))
        return std::nullopt;
    const std::string message =
        moment == TMoment::Load
            ? Format(Translated("TAccountRules", "The file %s holds no OPT_%s switch, so the DynDNS settings cannot "
                                                 "be saved into it."),
                     {fileNames, package})
            : Format(Translated("TAccountRules", "The configuration holds no OPT_%s switch, so the DynDNS settings "
                                                 "cannot be saved into it."),
                     {package});
    return Found(TAccountRule::PackageSwitch, moment, message, std::nullopt);
}

std::optional<TAccountFinding> TAccountRules::OfPlaceholders(const TDynDnsEntry &account, size_t place,
                                                             TMoment moment) const
{
    if (!Applies(TAccountRule::NewsPlaceholders, moment))
        return std::nullopt;
    // A field that the provider's request does not send cannot mislead it.
    const TDynDnsEntry placeholders;
    const bool username = account.Username == placeholders.Username && Requires(account, TAccountField::Username);
    const bool password = account.Password == placeholders.Password && Requires(account, TAccountField::Password);
    if (!username && !password)
        return std::nullopt;
    const char *text = !password ? QT_TRANSLATE_NOOP("TAccountRules", "The new account \"%s\" still has the user "
                                                                      "name that New filled in, which no provider "
                                                                      "knows.")
                       : !username
                           ? QT_TRANSLATE_NOOP("TAccountRules", "The new account \"%s\" still has the password that "
                                                                "New filled in, which no provider knows.")
                           : QT_TRANSLATE_NOOP("TAccountRules", "The new account \"%s\" still has the user name and "
                                                                "password that New filled in, which no provider "
                                                                "knows.");
    return Found(TAccountRule::NewsPlaceholders, moment,
                 Format(Translated("TAccountRules", text), {ShownText(account.FullName())}), place,
                 username ? TAccountField::Username : TAccountField::Password);
}

std::vector<TAccountFinding> TAccountRules::OfScript(const TDynDnsEntry &account, size_t place) const
{
    constexpr TMoment Script = TMoment::Script;
    std::vector<TAccountFinding> findings;
    for (const TAccountField field : StoredOrder)
        if (auto found =
                ControlByteIn(account, TypedField(field), place, Variable(TypedField(field).Prefix, place), Script))
            findings.push_back(std::move(*found));
    for (const TAccountField field : StoredOrder)
        if (auto found = NameIn(account, TypedField(field), place, Script, false))
            findings.push_back(std::move(*found));
    const TProviderData *provider = ProviderOf(account, *FProviders);
    if (provider == nullptr)
        findings.push_back(Found(TAccountRule::KnownProvider, Script,
                                 Format(Translated("TAccountRules", "The account %s has no provider that the provider "
                                                                    "definitions know. Choose a provider for it, then "
                                                                    "generate the script again."),
                                        {ShownText(account.FullName())}),
                                 place, TAccountField::Provider));
    else if (!ScriptCarries(*provider))
        findings.push_back(Found(TAccountRule::ScriptableProvider, Script,
                                 Format(Translated("TAccountRules", "The provider %s cannot go into the update script: "
                                                                    "its name holds a backslash, which the router's "
                                                                    "printf would take for a control sequence."),
                                        {provider->Name()}),
                                 place, TAccountField::Provider));
    std::erase_if(findings, [](const TAccountFinding &f) { return f.Ruling == TRuling::None; });
    return findings;
}

std::vector<TAccountFinding> TAccountRules::OfStoredAccounts(std::span<const TDynDnsEntry *const> accounts,
                                                             TMoment moment) const
{
    const auto told = [moment](TAccountRule rule) {
        const TRuling ruling = RulingOf(rule, moment);
        return ruling == TRuling::Warn || ruling == TRuling::Inform;
    };
    std::vector<TAccountFinding> findings;
    for (size_t place = 0; place < accounts.size(); ++place) {
        const TDynDnsEntry &account = *accounts[place];
        if (told(TAccountRule::UpdatableName))
            for (const TAccountField field : StoredOrder)
                if (auto found = NameIn(account, TypedField(field), place, moment, true))
                    findings.push_back(std::move(*found));
        if (told(TAccountRule::NoSingleQuote))
            for (const TAccountField field : StoredOrder) {
                const TTypedField &typed = TypedField(field);
                if (HoldsSingleQuote(account.*typed.Value))
                    findings.push_back(Found(TAccountRule::NoSingleQuote, moment,
                                             Format(Translated("TAccountRules", typed.Quote),
                                                    {ShownText(account.FullName()), Variable(typed.Prefix, place)}),
                                             place, field));
            }
    }
    return findings;
}

std::vector<TAccountFinding> TAccountRules::OfOpenedFile(const TNorrikConfig &config, std::string_view package,
                                                         std::span<const TDynDnsEntry *const> accounts,
                                                         TMoment moment) const
{
    std::vector<TAccountFinding> findings;
    const auto tell = [&](TAccountRule rule, std::string message) {
        const TRuling ruling = RulingOf(rule, moment);
        if (ruling == TRuling::Warn || ruling == TRuling::Inform)
            findings.push_back(Found(rule, moment, std::move(message), std::nullopt));
    };
    const TConfigLine *switchLine = config.FindLine("OPT_" + std::string(package));
    if (config.Files().Count() > 0 && config.PackageFile(package) == nullptr)
        tell(TAccountRule::PackageSwitch,
             Format(Translated("TAccountRules", "The file %s holds no OPT_%s switch, so the DynDNS settings cannot "
                                                "be saved into it."),
                    {FileNames(config), package}));
    if (switchLine != nullptr && switchLine->Value() != "yes")
        tell(TAccountRule::PackageSwitchedOn,
             Format(Translated("TAccountRules", "The DynDNS package is switched off (OPT_DYNDNS is '%s', not 'yes'), "
                                                "so the router sends none of its updates."),
                    {ShownText(switchLine->Value())}));
    if (accounts.empty())
        tell(TAccountRule::SomeAccount,
             Translated("TAccountRules", "No account was read from the file, so the update script updates no name."));
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        if (const TConfigFile &file = *config.Files().At(place); file.StartsWithByteOrderMark())
            tell(TAccountRule::NoByteOrderMark,
                 Format(Translated("TAccountRules", "The file %s begins with a byte-order mark (the bytes EF BB BF "
                                                    "that some editors put at the start of a UTF-8 file). Kalmora "
                                                    "reads the file without it, but the router's shell reads it as "
                                                    "part of the first line, which spoils that line there. Save "
                                                    "writes the file without the mark."),
                        {file.FileName}));
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        if (auto message = BrokenVariablesMessage(config, *config.Files().At(place)))
            tell(TAccountRule::WellFormedLines, std::move(*message));
    const TCountFacts count{.Stored = StoredAccountCount(config),
                            .Accounts = static_cast<int64_t>(accounts.size()),
                            .NumberedAfter = AccountsNumberedAfter(config)};
    for (const TCountRule &rule : CountRules)
        if (rule.Applies(count))
            tell(TAccountRule::AccountCount, rule.Message(count));
    for (int32_t place = 0; place < config.Files().Count(); ++place) {
        const TConfigFile &file = *config.Files().At(place);
        const std::vector<TDuplicateVariable> repeated = FindDuplicateVariables(config, file, package);
        if (!repeated.empty())
            tell(TAccountRule::SingleVariables, RepeatsMessage(file, repeated));
    }
    if (const std::vector<std::vector<size_t>> groups = SameNameGroups(accounts, *FProviders); !groups.empty())
        tell(TAccountRule::UniqueName, SameNamesMessage(accounts, groups, *FProviders));
    for (TAccountFinding &finding : OfStoredAccounts(accounts, moment))
        findings.push_back(std::move(finding));
    return findings;
}
