#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A missing or invalid variable in the provider definitions; the message
// names the variable and the provider.
class EProviderConfig : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the request goes over TLS, as PROVIDER_<ID>_REQUEST_TLS says:
// never ('no' or none), where the router has a TLS client ('prefer'), or
// only so ('yes').
enum class TTlsUse { No, Prefer, Only };

// How a request takes an account's host list ("home,office"), as
// PROVIDER_<ID>_REQUEST_NAMES says: all of it at once ('list' or none), or one
// name a request ('one'), each request the same but for the name.
enum class TNamesPerRequest { List, One };

// The one HTTP request that updates a provider's address.
class TUpdateMethod {
public:
    TUpdateMethod(std::string host, std::string url, int32_t port, bool authBasic, TTlsUse tls = TTlsUse::No,
                  int32_t tlsPort = 443, TNamesPerRequest names = TNamesPerRequest::List);

    bool AuthBasic() const { return FAuthBasic; }
    // Always greater than 0.
    int32_t Port() const { return FPort; }
    TTlsUse Tls() const { return FTls; }
    // The port for TLS; always greater than 0.
    int32_t TlsPort() const { return FTlsPort; }
    TNamesPerRequest NamesPerRequest() const { return FNames; }
    // Path and query, with its ${NAME} placeholders as read.
    const std::string &Url() const { return FUrl; }
    const std::string &Host() const { return FHost; }

private:
    bool FAuthBasic;
    int32_t FPort;
    TTlsUse FTls;
    int32_t FTlsPort;
    TNamesPerRequest FNames;
    std::string FUrl;
    std::string FHost;
};

// What a provider's reply rule says of a line of the reply's body; each has
// its PROVIDER_<ID>_REPLY_<kind> variable.
enum class TReplyKind { Good, Unchanged, BadAuth, NoHost, Blocked, Refused, Wait };
constexpr size_t ReplyKinds = 7;

// Which lines of the body the rules judge: every line, one for each name of
// a host list; the first line alone; or any line that a rule matches, the
// others passed over.
enum class TReplyLines { Each, First, Any };

// A provider's rules for its replies: for each kind the patterns, each the
// beginning of a line, printable ASCII. None at all leave the HTTP status to
// judge the reply.
class TReplyRules {
public:
    using TPatterns = std::vector<std::string>;

    TReplyRules() = default;
    TReplyRules(std::array<TPatterns, ReplyKinds> patterns, TReplyLines lines);

    bool Empty() const;
    TReplyLines Lines() const { return FLines; }
    const TPatterns &Patterns(TReplyKind kind) const { return FPatterns[static_cast<size_t>(kind)]; }

private:
    std::array<TPatterns, ReplyKinds> FPatterns;
    TReplyLines FLines = TReplyLines::Each;
};

// What an account's user name holds for a provider's request, as
// PROVIDER_<ID>_USER_FIELD says; None where the request sends no user name.
enum class TUserField { UserName, EmailAddress, AccountId, FullHostName, None };
// What an account's password holds, in the provider's own word, as
// PROVIDER_<ID>_PASSWORD_FIELD says; None where the request sends none.
enum class TPasswordField { Password, Token, Key, None };

// Which of an account's fields a provider's request uses, what they hold,
// and where the user finds their values. A definition that says nothing of
// them asks for a user name and a password, as definitions always did.
struct TAccountFields {
    TUserField User = TUserField::UserName;
    TPasswordField Password = TPasswordField::Password;
    // One line as the definition has it, in its file's encoding; may be empty.
    std::string Hint;
};

using TDomainList = std::vector<std::string>;

class TProviderData {
public:
    // Providers read under the same identifier share one domain list and one set of reply rules.
    TProviderData(std::string id, std::string name, TUpdateMethod updateMethod,
                  std::shared_ptr<const TDomainList> domains, std::shared_ptr<const TReplyRules> replyRules,
                  TAccountFields accountFields = {});

    // As stored in an account's DYNDNS_PROVIDER_n; may be empty.
    const std::string &Id() const { return FId; }
    const std::string &Name() const { return FName; }
    const TUpdateMethod &UpdateMethod() const { return FUpdateMethod; }
    const TReplyRules &ReplyRules() const { return *FReplyRules; }
    const TAccountFields &AccountFields() const { return FAccountFields; }
    int32_t DomainCount() const;
    // 0 to DomainCount() - 1.
    const std::string &Domain(int32_t index) const;

private:
    friend class TDynDnsProviders;

    std::string FId;
    std::string FName;
    TUpdateMethod FUpdateMethod;
    std::shared_ptr<const TDomainList> FDomains;
    std::shared_ptr<const TReplyRules> FReplyRules;
    TAccountFields FAccountFields;
};

// The providers of a definitions file, in the order of their PROVIDER_<ID>_NAME
// variables. A display name or identifier may stand more than once; lookups
// find the first.
class TDynDnsProviders {
public:
    // Reads the file. A faulty definition, or a file that defines no provider,
    // raises EProviderConfig naming the file; a file that cannot be read
    // raises the stream's error.
    explicit TDynDnsProviders(const std::string &fileName);
    ~TDynDnsProviders();
    TDynDnsProviders(const TDynDnsProviders &) = delete;
    TDynDnsProviders &operator=(const TDynDnsProviders &) = delete;

    int32_t Count() const;
    // 0 to Count() - 1.
    const TProviderData &Providers(int32_t index) const;
    // The display name of the first provider with exactly this identifier; empty when none has it.
    std::string NameOfId(std::string_view id) const;
    const TProviderData *FindById(std::string_view id) const;
    // The first provider of that display name, compared without regard to case.
    const TProviderData *FindByName(std::string_view name) const;

private:
    void Read(const std::string &fileName);
    void Add(std::unique_ptr<TProviderData> provider);

    std::vector<std::unique_ptr<TProviderData>> FProviders;
    // Looked up by views, so that an account's lookup makes no string.
    struct TTextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, const TProviderData *, TTextHash, std::equal_to<>> FFirstById;
    std::unordered_map<std::string, const TProviderData *> FFirstByFoldedName;
};
