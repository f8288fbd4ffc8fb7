#pragma once

// What each shipped provider must be sent for a sample account, as its
// documentation gives the request, as data that a test of the core and a
// test of the router's script can both run. The router's address is
// RouterAddress; the Host header is the one of the transport it tries first.

#include <ostream>
#include <string>
#include <vector>

inline const std::string RouterAddress = "192.0.2.1";

struct TShippedRequestCase {
    const char *Name; // the provider's identifier
    const char *Username;
    const char *Password;
    const char *Hostname;
    const char *Domain;
    // The request lines, one a request.
    std::vector<std::string> RequestLines;
    const char *Host;
    // The Basic credentials, "" where the request sends none.
    const char *Authorization;
};
inline void PrintTo(const TShippedRequestCase &row, std::ostream *out)
{
    *out << row.Name;
}

inline const std::vector<TShippedRequestCase> ShippedRequestCases = {
    {"PUBYUN", "alice", "s3cret", "home", "3322.org",
     {"GET /dyndns/update?hostname=home.3322.org&myip=192.0.2.1 HTTP/1.1"},
     "members.3322.net", "YWxpY2U6czNjcmV0"},
    {"CHANGEIP", "alice", "s3cret", "home", "example.org",
     {"GET /nic/update?hostname=home.example.org&ip=192.0.2.1 HTTP/1.1"},
     "nic.changeip.com", "YWxpY2U6czNjcmV0"},
    {"CREOLINE", "demo", "pa55", "demo", "dyndns.app",
     {"GET /dyndns/update/?domain=demo.dyndns.app&ipv4=192.0.2.1 HTTP/1.1"},
     "api.creoline.com", "ZGVtbzpwYTU1"},
    {"DDNSORG", "alice", "s3cret", "home", "fixip.org",
     {"GET /nic/update?hostname=home.fixip.org&myip=192.0.2.1 HTTP/1.1"},
     "update.ddns.org", "YWxpY2U6czNjcmV0"},
    {"DESEC", "home.dedyn.io", "t0kenSecret", "home", "dedyn.io",
     {"GET /?hostname=home.dedyn.io&myipv4=192.0.2.1&myipv6=preserve HTTP/1.1"},
     "update.dedyn.io", "aG9tZS5kZWR5bi5pbzp0MGtlblNlY3JldA=="},
    {"DNSPARK", "test", "test1234", "host00", "test.dnspark.com",
     {"GET /api/dynamic/update.php?hostname=host00.test.dnspark.com&ip=192.0.2.1 HTTP/1.1"},
     "www.dnspark.net", "dGVzdDp0ZXN0MTIzNA=="},
    {"KEYSYSTEMS", "", "p&ss w0rd", "home", "example.com",
     {"GET /update.php?hostname=home.example.com&password=p%26ss%20w0rd&ip=192.0.2.1 HTTP/1.1"},
     "dynamicdns.key-systems.net", ""},
    {"DUCKDNS", "", "d0e1f2a3-b4c5-4d6e-8f70-8192a3b4c5d6", "home,office", "duckdns.org",
     {"GET /update?domains=home%2Coffice&token=d0e1f2a3-b4c5-4d6e-8f70-8192a3b4c5d6&ip=192.0.2.1 HTTP/1.1"},
     "www.duckdns.org", ""},
    {"ADDRTOOLS", "", "1SuperSecretPassphrase", "9afcdffa0d7a6d6f0140cadea70a9f62d58a96dd5d50f268086ca968", "dyn.addr.tools",
     {"GET /?secret=1SuperSecretPassphrase&ip=192.0.2.1 HTTP/1.1"},
     "dyn.addr.tools", ""},
    {"DYN", "test", "test", "home,office", "dyndns.org",
     {"GET /nic/update?hostname=home.dyndns.org%2Coffice.dyndns.org&myip=192.0.2.1 HTTP/1.1"},
     "members.dyndns.org", "dGVzdDp0ZXN0"},
    {"DYNACCESS", "", "JKLZGAK", "testaccount", "dynaccess.de",
     {"GET /?Account=testaccount&Domain=dynaccess.de&Passwd=JKLZGAK&IP=192.0.2.1 HTTP/1.1"},
     "setip.dynaccess.de", ""},
    {"DYNRS", "alice", "s3cret", "home", "alice.dyn.rs",
     {"GET /nic/update?hostname=home&myip=192.0.2.1 HTTP/1.1"},
     "dyn.rs", "YWxpY2U6czNjcmV0"},
    {"DYNU", "alice", "s3cret", "example", "dynu.net",
     {"GET /nic/update?hostname=example.dynu.net&myip=192.0.2.1&myipv6=no HTTP/1.1"},
     "api.dynu.com", "YWxpY2U6czNjcmV0"},
    {"DYNV6", "", "httpT0ken", "home,office", "dynv6.net",
     {"GET /api/update?zone=home.dynv6.net&token=httpT0ken&ipv4=192.0.2.1 HTTP/1.1",
      "GET /api/update?zone=office.dynv6.net&token=httpT0ken&ipv4=192.0.2.1 HTTP/1.1"},
     "dynv6.com", ""},
    {"EASYDNS", "alice", "dynT0ken", "home", "example.com",
     {"GET /dyn/tomato.php?hostname=home.example.com&myip=192.0.2.1 HTTP/1.1"},
     "api.cp.easydns.com", "YWxpY2U6ZHluVDBrZW4="},
    {"FREEDYN", "1234567890", "s3cret", "home", "example.de",
     {"GET /nic/update?hostname=home.example.de&myip=192.0.2.1 HTTP/1.1"},
     "ipv4.api.freedyn.de", "MTIzNDU2Nzg5MDpzM2NyZXQ="},
    {"GOIP", "router1", "s3cret", "home", "goip.de",
     {"GET /setip?username=router1&password=s3cret&subdomain=home.goip.de&ip=192.0.2.1&shortResponse=true HTTP/1.1"},
     "www.goip.de", ""},
    {"INULM", "", "abc123", "zuhause", "dyn.in-ulm.de",
     {"GET /dynip.php?host=zuhause&pass=abc123&ip=192.0.2.1 HTTP/1.1"},
     "dyn.in-ulm.de", ""},
    {"IPV64", "", "d0ma1nT0ken", "home", "ipv64.de",
     {"GET /nic/update?key=d0ma1nT0ken&domain=home.ipv64.de&ip=192.0.2.1 HTTP/1.1"},
     "ipv64.net", ""},
    {"MAYDDNS", "alice", "s3cret", "home", "mayddns.com",
     {"GET /nic/update?hostname=home.mayddns.com&myip=192.0.2.1 HTTP/1.1"},
     "mayddns.com", "YWxpY2U6czNjcmV0"},
    {"NOIP", "someone@example.org", "change-me", "office", "ddns.net",
     {"GET /nic/update?hostname=office.ddns.net&myip=192.0.2.1 HTTP/1.1"},
     "dynupdate.no-ip.com", "c29tZW9uZUBleGFtcGxlLm9yZzpjaGFuZ2UtbWU="},
    {"NSUPDATE", "home.nsupdate.info", "upd4teSecret", "home", "nsupdate.info",
     {"GET /nic/update?hostname=home.nsupdate.info&myip=192.0.2.1 HTTP/1.1"},
     "ipv4.nsupdate.info", "aG9tZS5uc3VwZGF0ZS5pbmZvOnVwZDR0ZVNlY3JldA=="},
    {"OVH", "example.com-home", "s3cret", "home", "example.com",
     {"GET /nic/update?system=dyndns&hostname=home.example.com&myip=192.0.2.1 HTTP/1.1"},
     "www.ovh.com", "ZXhhbXBsZS5jb20taG9tZTpzM2NyZXQ="},
    {"SELFHOST", "123456", "s3cret", "home", "example.de",
     {"GET /nic/update?myip=192.0.2.1&http_status=1 HTTP/1.1"},
     "carol.selfhost.de", "MTIzNDU2OnMzY3JldA=="},
    {"SPDYN", "alice", "s3cret", "home", "spdns.de",
     {"GET /nic/update?hostname=home.spdns.de&myip=192.0.2.1 HTTP/1.1"},
     "update.spdyn.de", "YWxpY2U6czNjcmV0"},
    {"TIGGERSWELT", "otto", "geheim", "home", "example.org",
     {"GET /nic/update?hostname=home.example.org&myip=192.0.2.1 HTTP/1.1"},
     "ssl.tiggerswelt.net", "b3R0bzpnZWhlaW0="},
    {"VARIOMEDIA", "you@example.de", "dynPass", "home", "example.de",
     {"GET /nic/update?hostname=home.example.de&myip=192.0.2.1 HTTP/1.1"},
     "dyndns.variomedia.de", "eW91QGV4YW1wbGUuZGU6ZHluUGFzcw=="},
    {"VISUALDNS", "you@example.com", "yourpassword", "www", "mydomain.com",
     {"GET /nic/update?hostname=www.mydomain.com&myip=192.0.2.1 HTTP/1.1"},
     "www.visualdns.net", "eW91QGV4YW1wbGUuY29tOnlvdXJwYXNzd29yZA=="},
    {"YDNS", "apiUser", "apiPass", "home", "ydns.io",
     {"GET /api/v1/update/?host=home.ydns.io&ip=192.0.2.1 HTTP/1.1"},
     "ydns.io", "YXBpVXNlcjphcGlQYXNz"},
    {"ZONOMI", "", "apikeyvaluehere", "home", "example.com",
     {"GET /app/dns/dyndns.jsp?action=SET&name=home.example.com&value=192.0.2.1&type=A&api_key=apikeyvaluehere HTTP/1.1"},
     "zonomi.com", ""},
};
