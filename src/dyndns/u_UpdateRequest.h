#pragma once

#include "u_Kalmora.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TDynDnsEntry;
class TProviderData;

// How a request reaches the provider; the Host header names the port where
// it is not the transport's own (80, 443).
enum class TTransport { Plain, Tls };

// Where an account's request target goes while it is made: the template's
// own text, the account's values, and the place of the router's address.
class TTargetWriter {
public:
    TTargetWriter() = default;
    virtual ~TTargetWriter() = default;
    TTargetWriter(const TTargetWriter &) = delete;
    TTargetWriter &operator=(const TTargetWriter &) = delete;

    virtual void Literal(std::string_view text) = 0;
    // A value of the account, percent-encoded; the password's is told apart,
    // as a request shown to a person hides it.
    virtual void Value(std::string_view encoded, bool password) = 0;
    virtual void Address() = 0;
};

// A provider's request template, read once: the one place where an
// account's request target is made, for the script's data, for Try and for
// the request's text alike. A ${NAME} of capital letters and "_" names an
// account's value (DYNDNS_USER, DYNDNS_PASSWORD, DYNDNS_HOST, DYNDNS_DOMAIN)
// or the router's address (MYIP), as does a bare $MYIP that no letter,
// digit or "_" follows, as a shell reads it; any other name stands for
// nothing. Host and domain joined by a dot take a host list name by name,
// "@" the domain itself.
class TRequestTemplate {
public:
    explicit TRequestTemplate(std::string_view url);

    // The target names the router's address.
    bool NamesAddress() const;
    // The account's target into the writer, its values percent-encoded.
    void WriteTarget(const TDynDnsEntry &account, TTargetWriter &writer) const;

private:
    enum class TKind : uint8_t { Text, Field, FullNames, Address, Nothing };
    struct TPiece {
        TKind Kind;
        std::string Text;
        std::string TDynDnsEntry::*Field = nullptr;
    };

    std::vector<TPiece> FPieces;
};

// The User-Agent of every request, the script's and Try's.
std::string UserAgent();
// The account's HTTP Basic secret, of its user name and password as stored.
std::string AccountSecret(const TDynDnsEntry &account);

// The request the router sends for an account, in its parts, as Try's HTTP
// client takes them.
struct TUpdateRequest {
    // As the definition names it: a name, or an address.
    std::string Host;
    int32_t Port;
    TTlsUse Tls;
    int32_t TlsPort;
    // Path and query as sent: the values percent-encoded, the address put in.
    std::string Target;
    // Every header line but Host, which follows from host, port and
    // transport, in the order sent.
    std::vector<std::pair<std::string, std::string>> Headers;
    // The target names the router's address; where it does not, the
    // provider takes the address the request comes from.
    bool SendsAddress;
};

// The account's request with the address, as the script sends it for the
// account's host list as it stands. The account must be one the script
// takes (TAccountRules::OfScript).
TUpdateRequest UpdateRequest(const TDynDnsEntry &account, const TProviderData &provider, std::string_view address);

// The host lists of the account's requests: its own, or each of its names
// alone where the provider takes one name a request.
std::vector<std::string> RequestHosts(const TDynDnsEntry &account, const TProviderData &provider);

// The requests that update the account to the address, byte for byte as the
// router sends them: one, or one for each name of the account's host list
// where the provider takes one name a request. Each is the request's head,
// every line ended by CR LF and the empty line last. The account's values
// are percent-encoded in the target; the address goes in as given.
std::vector<std::string> UpdateRequests(const TDynDnsEntry &account, const TProviderData &provider,
                                        std::string_view address, TTransport transport);
