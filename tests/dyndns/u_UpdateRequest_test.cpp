#include "RowNames.h"
#include "TestFiles.h"
#include "u_AppInfo.h"
#include "u_DynDnsEntry.h"
#include "u_Kalmora.h"
#include "u_UpdateRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The lines behind the Authorization line, the same in every request.
std::string Tail()
{
    return std::string("User-Agent: ") + AppInfo::ProductToken + "/" + AppInfo::Version + " " + AppInfo::ContactAddress
           + "\r\nConnection: close\r\n\r\n";
}

struct TRequestCase {
    const char *Name;
    // The provider's variables, each line behind "PROVIDER_X_".
    std::string Definition;
    TTransport Transport;
    const char *Hostname;
    // The request line and the Host line of each request.
    std::vector<std::string> Heads;
};
void PrintTo(const TRequestCase &row, std::ostream *out)
{
    *out << row.Name;
}

const std::string Plain = "REQUEST_HOST='u.example'\nREQUEST_PORT='80'\nREQUEST_AUTHBASIC='no'\n";

const TRequestCase RequestCases[] = {
    // The account's values reach the provider as typed; the address goes in as it is.
    {"values percent-encoded",
     "REQUEST_URL='/u?u=${DYNDNS_USER}&p=${DYNDNS_PASSWORD}&ip=${MYIP}'\n" + Plain,
     TTransport::Plain,
     "h",
     {"GET /u?u=J%C3%BCrgen%20%26%20Co&p=a%3Ab%25c%2Fd~e&ip=2001:db8::7 HTTP/1.1\r\nHost: u.example"}},
    {"a bare $MYIP, and one a name character follows",
     "REQUEST_URL='/u?a=$MYIP&b=$MYIPS&c=${MYIP}_v4&d=${UNKNOWN}&e=${lower}'\n" + Plain,
     TTransport::Plain,
     "h",
     {"GET /u?a=2001:db8::7&b=$MYIPS&c=2001:db8::7_v4&d=&e=${lower} HTTP/1.1\r\nHost: u.example"}},
    {"a host list joined with the domain, name by name",
     "REQUEST_URL='/u?n=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&h=${DYNDNS_HOST}'\n" + Plain,
     TTransport::Plain,
     "a,b",
     {"GET /u?n=a.ex.net%2Cb.ex.net&h=a%2Cb HTTP/1.1\r\nHost: u.example"}},
    // "@" names the domain itself where host and domain are joined.
    {"one name a request",
     "REQUEST_URL='/u?n=${DYNDNS_HOST}.${DYNDNS_DOMAIN}'\nREQUEST_NAMES='one'\n" + Plain,
     TTransport::Plain,
     "a,*.b,@",
     {"GET /u?n=a.ex.net HTTP/1.1\r\nHost: u.example", "GET /u?n=%2A.b.ex.net HTTP/1.1\r\nHost: u.example",
      "GET /u?n=ex.net HTTP/1.1\r\nHost: u.example"}},
    // The Host header names a port other than the transport's own.
    {"plain to another port",
     "REQUEST_URL='/u'\nREQUEST_HOST='u.example'\nREQUEST_PORT='8245'\nREQUEST_AUTHBASIC='no'\n",
     TTransport::Plain,
     "h",
     {"GET /u HTTP/1.1\r\nHost: u.example:8245"}},
    {"TLS to its own port from a definition of another plain one",
     "REQUEST_URL='/u'\nREQUEST_HOST='u.example'\nREQUEST_PORT='8245'\nREQUEST_AUTHBASIC='no'\nREQUEST_TLS='yes'\n",
     TTransport::Tls,
     "h",
     {"GET /u HTTP/1.1\r\nHost: u.example"}},
    {"TLS to another port",
     "REQUEST_URL='/u'\nREQUEST_HOST='u.example'\nREQUEST_PORT='80'\nREQUEST_AUTHBASIC='no'\nREQUEST_TLS='prefer'\n"
     "REQUEST_TLS_PORT='8443'\n",
     TTransport::Tls,
     "h",
     {"GET /u HTTP/1.1\r\nHost: u.example:8443"}},
    {"an IPv6 server in brackets",
     "REQUEST_URL='/u'\nREQUEST_HOST='2001:db8::1'\nREQUEST_PORT='8080'\nREQUEST_AUTHBASIC='no'\n",
     TTransport::Plain,
     "h",
     {"GET /u HTTP/1.1\r\nHost: [2001:db8::1]:8080"}},
};

class UpdateRequest : public ::testing::TestWithParam<TRequestCase> {
protected:
    TScratchDir Dir;
};

TEST_P(UpdateRequest, SendsEachRequestAsTheRouterDoes)
{
    const TRequestCase &c = GetParam();
    std::string text = "PROVIDER_X_NAME='Ex'\nPROVIDER_X_DOMAIN_N='0'\n";
    for (size_t start = 0; start < c.Definition.size();) {
        const size_t end = c.Definition.find('\n', start);
        text += "PROVIDER_X_" + c.Definition.substr(start, end + 1 - start);
        start = end + 1;
    }
    const TDynDnsProviders providers(Dir.Write("dyndns.conf", text));
    TDynDnsEntry account;
    account.Username = "J\xC3\xBCrgen & Co";
    account.Password = "a:b%c/d~e";
    account.Hostname = c.Hostname;
    account.Domain = "ex.net";
    std::vector<std::string> expected;
    for (const std::string &head : c.Heads)
        expected.push_back(head + "\r\n" + Tail());
    EXPECT_EQ(UpdateRequests(account, providers.Providers(0), "2001:db8::7", c.Transport), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRequest, ::testing::ValuesIn(RequestCases), TRowNames());

// Basic authentication takes the credentials as typed, a colon in the password too.
TEST_F(UpdateRequest, SendsTheCredentialsOfBasicAuthenticationAsTyped)
{
    const TDynDnsProviders providers(
        Dir.Write("dyndns.conf",
                  "PROVIDER_B_NAME='Bee'\nPROVIDER_B_REQUEST_URL='/u?ip=${MYIP}'\nPROVIDER_B_REQUEST_HOST='b.example'\n"
                  "PROVIDER_B_REQUEST_PORT='80'\nPROVIDER_B_REQUEST_AUTHBASIC='yes'\nPROVIDER_B_DOMAIN_N='0'\n"));
    TDynDnsEntry account;
    account.Username = "alice";
    account.Password = "p:w \xC3\xA9";
    EXPECT_EQ(UpdateRequests(account, providers.Providers(0), "192.0.2.1", TTransport::Plain),
              std::vector<std::string>{"GET /u?ip=192.0.2.1 HTTP/1.1\r\nHost: b.example\r\n"
                                       "Authorization: Basic YWxpY2U6cDp3IMOp\r\n"
                                       + Tail()});
}

} // namespace
