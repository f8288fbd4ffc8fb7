#pragma once

#include "u_DynDnsEntry.h"
#include "u_ReplyVerdict.h"
#include "u_UpdateRequest.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TDynDnsProviders;
class TProviderData;
class TReplyRules;

// A try of an account from this computer, before the router runs its
// script: the router's request for the account's name, sent with the
// address that the name has in DNS already, so that a provider that takes
// the account answers "unchanged" and nothing moves. Of a host list only the
// first name is tried, so that the others stay where they point. What the
// window and the command line tell about it is worded here, once.
class TAccountTry {
public:
    // The account as typed, at that place of the list. Raises
    // EAccountRefused with the first reason why the script would not take it.
    TAccountTry(const TDynDnsEntry &account, size_t place, const TDynDnsProviders &providers);

    // The name that is looked up and updated: the account's full name, of a
    // host list the first.
    const std::string &Name() const { return FName; }
    // The account names more than that one.
    bool OfHostList() const { return FOfHostList; }
    const TProviderData &Provider() const { return FProvider; }
    const TReplyRules &Rules() const;
    // Over TLS wherever the definition allows it, as this computer has a
    // TLS client; plain HTTP only for a provider that takes no TLS.
    bool OverTls() const;
    // The request carries a password, token or key, which plain HTTP would
    // show to anyone on the way: only then is it asked about.
    bool SendsSecret() const;
    // Without it the provider takes the address the request comes from,
    // which would move the name to this computer.
    bool SendsAddress() const { return FSendsAddress; }
    // The request with the address in it.
    TUpdateRequest Request(std::string_view address) const;

    // Where the request goes, in the user's language: "over TLS to
    // HOST:PORT" or "over plain HTTP to HOST:PORT".
    std::string Route() const;
    // In the user's language: that only the first name is tried; empty for
    // an account of one name.
    std::string HostListNote() const;
    // In the user's language: what DNS gave for the name, the address or,
    // where it gave none, the problem.
    std::string LookupNote(std::string_view address, std::string_view problem) const;
    // In the user's language: the question before a request in clear, and
    // what the command line says instead, naming the provider's word for
    // the secret.
    std::string PlainHttpQuestion() const;
    std::string PlainHttpRefusal() const;
    // In the user's language: what the provider's definition says of where
    // its values are found, for a refused login; empty where it says nothing.
    std::string LoginHint() const;
    // In the user's language: the question before a request that carries no address.
    std::string NoAddressQuestion() const;
    // In the user's language: what an "updated" verdict means here: the
    // name had another address in DNS than the provider held, or, where the
    // provider's rules know no unchanged reply, that this is not known.
    std::string UpdatedNote(std::string_view address) const;
    // In the user's language: where the name points after an address that
    // it does not have in DNS was sent.
    std::string MovesNote(std::string_view address) const;

    // Why the text cannot be sent as the router's address, in the user's
    // language; none when it can.
    static std::optional<std::string> AddressProblem(std::string_view address);
    // Whether the verdict says that the account works: "updated",
    // "unchanged", or "accepted" from a provider whose definition has no
    // words for its replies, as the router counts them.
    static bool Works(TVerdict verdict);

private:
    TDynDnsEntry FAccount;
    const TProviderData &FProvider;
    std::string FName;
    bool FOfHostList = false;
    bool FSendsAddress = false;
};
