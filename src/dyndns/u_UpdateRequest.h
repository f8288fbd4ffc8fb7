#pragma once

#include <string>
#include <string_view>
#include <vector>

class TDynDnsEntry;
class TProviderData;

// How a request reaches the provider; the Host header names the port where
// it is not the transport's own (80, 443).
enum class TTransport { Plain, Tls };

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
