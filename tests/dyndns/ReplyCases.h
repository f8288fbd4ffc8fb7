#pragma once

// Replies and the words of their verdicts, as data that a test of the core
// and a test of the router's script can both run: a server answers Reply
// byte for byte, and the account's verdict must read Words.

#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

inline const std::string HttpOk = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
inline const std::string Chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The rules of a provider that answers a line for each name.
inline const std::string LineRules = "REPLY_GOOD='good'\n"
                                     "REPLY_UNCHANGED='nochg'\n"
                                     "REPLY_BADAUTH='badauth'\n"
                                     "REPLY_NOHOST='nohost'\n"
                                     "REPLY_BLOCKED='abuse'\n"
                                     "REPLY_REFUSED='notfqdn|numhost|badagent|!donator'\n"
                                     "REPLY_WAIT='dnserr|911'\n"
                                     "REPLY_LINES='each'\n";
// A provider whose first line says it all.
inline const std::string FirstLineRules = "REPLY_GOOD='OK'\nREPLY_REFUSED='KO'\nREPLY_LINES='first'\n";

struct TReplyCase {
    const char *Name;
    // The provider's REPLY_ variables, each line behind "PROVIDER_<ID>_".
    std::string Rules;
    std::string Reply;
    const char *Words;
};
// A failing row is told by its name; its reply may be 64 KiB.
inline void PrintTo(const TReplyCase &row, std::ostream *out)
{
    *out << row.Name;
}

inline const std::vector<TReplyCase> ReplyCases = {
    // The status alone, for a provider without rules.
    {"no rules, 200", "", HttpOk + "whatever", "accepted"},
    {"no rules, 204 without a body", "", "HTTP/1.1 204 No Content\r\n\r\n", "accepted"},
    {"no rules, 401", "", "HTTP/1.1 401 Unauthorized\r\n\r\n", "refused: wrong user name or password"},
    {"no rules, 403", "", "HTTP/1.1 403 Forbidden\r\n\r\n", "refused: wrong user name or password"},
    {"no rules, 404", "", "HTTP/1.1 404 Not Found\r\n\r\n", "refused with status 404"},
    {"no rules, 429", "", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 60\r\n\r\n", "the provider asks to wait"},
    {"no rules, 503", "", "HTTP/1.1 503 Service Unavailable\r\n\r\n", "server error 503"},
    {"no rules, 301 to HTTPS", "", "HTTP/1.1 301 Moved Permanently\r\nLocation: https://u.example/\r\n\r\n",
     "redirected with status 301"},
    {"no rules, 100", "", "HTTP/1.1 100 Continue\r\n\r\n", "unknown reply"},
    {"HTTP/1.0 and no reason", "", "HTTP/1.0 200\r\n\r\n", "accepted"},
    {"no bytes at all", LineRules, "", "no reply"},
    {"no status line", LineRules, "good 192.0.2.1\n", "no reply"},
    {"a status of two digits", "", "HTTP/1.1 20 OK\r\n\r\n", "no reply"},
    {"a status of four digits", "", "HTTP/1.1 2000 OK\r\n\r\n", "no reply"},
    {"a version without its dot", "", "HTTP/11 200 OK\r\n\r\n", "no reply"},
    {"a blank line before the status line", "", "\r\nHTTP/1.1 200 OK\r\n\r\n", "no reply"},

    // A line for each name.
    {"good and the address", LineRules, HttpOk + "good 192.0.2.1", "updated"},
    {"nochg", LineRules, HttpOk + "nochg 192.0.2.1\n", "unchanged"},
    {"badauth", LineRules, HttpOk + "badauth\n", "refused: wrong user name or password"},
    {"nohost", LineRules, HttpOk + "nohost\n", "refused: the name is not in this account"},
    {"abuse", LineRules, HttpOk + "abuse\n", "blocked by the provider"},
    {"another refusal", LineRules, HttpOk + "!donator\n", "refused"},
    {"911", LineRules, HttpOk + "911\n", "the provider asks to wait"},
    {"one name updated, one unchanged", LineRules, HttpOk + "nochg 192.0.2.1\ngood 192.0.2.1\n", "updated"},
    {"one name updated, one not in the account", LineRules, HttpOk + "good 192.0.2.1\nnohost\n",
     "refused: the name is not in this account"},
    {"a line no rule knows", LineRules, HttpOk + "good 192.0.2.1\nmaybe\n", "unknown reply"},
    {"blank lines, leading blanks and CR LF", LineRules, HttpOk + "\r\n \t good 192.0.2.1\r\n\r\n", "updated"},
    {"a 200 whose body no rule knows", LineRules, HttpOk + "<html><body>Welcome</body></html>\n", "unknown reply"},
    {"a 200 without a body", LineRules, "HTTP/1.1 200 OK\r\n\r\n", "unknown reply"},
    {"a head cut short", LineRules, "HTTP/1.1 200 OK\r\nContent-Ty", "unknown reply"},
    {"a 401 whose page no rule knows", LineRules, "HTTP/1.1 401 Unauthorized\r\n\r\n<h1>401</h1>\n",
     "refused: wrong user name or password"},
    {"a 400 whose body a rule knows", LineRules, "HTTP/1.1 400 Bad Request\r\n\r\nnohost\n",
     "refused: the name is not in this account"},
    {"a 503 whatever its body", LineRules, "HTTP/1.1 503 Service Unavailable\r\n\r\ngood 192.0.2.1\n",
     "server error 503"},
    {"a 302 whatever its body", LineRules, "HTTP/1.1 302 Found\r\nLocation: /\r\n\r\ngood 192.0.2.1\n",
     "redirected with status 302"},
    {"NUL bytes are dropped", LineRules, HttpOk + "go\0od 192.0.2.1\n"s, "updated"},
    {"a pattern begins the line, not inside it", LineRules, HttpOk + "not good\n", "unknown reply"},
    {"patterns are compared case by case", LineRules, HttpOk + "GOOD\n", "unknown reply"},
    {"a line two patterns begin counts as the worse", "REPLY_GOOD='good'\nREPLY_REFUSED='good but'\n",
     HttpOk + "good but late\n", "refused"},

    // The first line alone.
    {"first line OK", FirstLineRules, HttpOk + "OK", "updated"},
    {"first line KO", FirstLineRules, HttpOk + "KO", "refused"},
    {"first line after blank ones", FirstLineRules, HttpOk + "\n\nOK\n", "updated"},
    {"the lines after the first do not count", FirstLineRules, HttpOk + "OK\nKO\nrubbish\n", "updated"},
    {"a first line no rule knows", FirstLineRules, HttpOk + "rubbish\nOK\n", "unknown reply"},
    {"a first line cut at 64 KiB", FirstLineRules, HttpOk + "OK\n" + std::string(65536 - HttpOk.size() - 3, 'x'),
     "updated"},

    // Any line that a rule knows.
    {"any: other lines are passed over", "REPLY_GOOD='UPDATED'\nREPLY_UNCHANGED='NOCHANGE'\nREPLY_LINES='any'\n",
     HttpOk + "OK\n192.0.2.1\n\nNOCHANGE", "unchanged"},
    {"any: no line a rule knows", "REPLY_GOOD='UPDATED'\nREPLY_LINES='any'\n", HttpOk + "OK\n192.0.2.1\n",
     "unknown reply"},

    // A chunked body, decoded a line at a time.
    {"chunked", LineRules, Chunked + "f\r\ngood 192.0.2.1\n\r\n0\r\n\r\n", "updated"},
    {"chunked 911, whose digits are no chunk size", LineRules, Chunked + "3\r\n911\r\n0\r\n\r\n",
     "the provider asks to wait"},
    {"chunked, a line over two chunks", LineRules, Chunked + "3\r\ngoo\r\nb;ext=1\r\nd 192.0.2.1\r\n0\r\n\r\n",
     "updated"},
    {"chunked, a chunk that ends at a line's end", LineRules,
     Chunked + "f\r\ngood 192.0.2.1\n\r\n6\r\nnohost\r\n0\r\n\r\n", "refused: the name is not in this account"},
    {"chunked, two names in one chunk", LineRules, Chunked + "14\r\ngood 192.0.2.1\nabuse\r\n0\r\n\r\n",
     "blocked by the provider"},
    {"chunked, the header in another case after another coding", LineRules,
     "HTTP/1.1 200 OK\r\ntransfer-ENCODING: identity ,  Chunked \r\n\r\n5\r\nnochg\r\n0\r\n\r\n", "unchanged"},
    {"chunked, cut inside its data", LineRules, Chunked + "20\r\ngood 192.0", "updated"},
    {"chunked, a size of no hex digits", LineRules, Chunked + "zz\r\ngood\r\n", "unknown reply"},
    {"chunked, a size of eight digits", LineRules, Chunked + "00000004\r\ngood\r\n0\r\n\r\n", "unknown reply"},
    {"chunked, data longer than its size", LineRules, Chunked + "2\r\ngood\r\n0\r\n\r\n", "unknown reply"},
    {"chunked, what came before a broken chunk counts", LineRules, Chunked + "6\r\nnohost\r\n2\r\ngood 192.0.2.1\r\n",
     "refused: the name is not in this account"},
    {"not chunked where another coding is last", LineRules,
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n5\r\nnochg\r\n0\r\n\r\n", "unknown reply"},
};

// What the shipped providers answer, as their documentation gives it.
struct TShippedReplyCase {
    const char *Name;
    const char *Provider; // its identifier
    std::string Reply;
    const char *Words;
};
inline void PrintTo(const TShippedReplyCase &row, std::ostream *out)
{
    *out << row.Name;
}

inline const std::vector<TShippedReplyCase> ShippedReplyCases = {
    {"Dyn good", "DYN", HttpOk + "good 192.0.2.1", "updated"},
    {"Dyn nochg", "DYN", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"Dyn badauth", "DYN", HttpOk + "badauth", "refused: wrong user name or password"},
    {"Dyn !donator", "DYN", HttpOk + "!donator", "refused"},
    {"Dyn notfqdn", "DYN", HttpOk + "notfqdn", "refused"},
    {"Dyn nohost", "DYN", HttpOk + "nohost", "refused: the name is not in this account"},
    {"Dyn numhost", "DYN", HttpOk + "numhost", "refused"},
    {"Dyn abuse", "DYN", HttpOk + "abuse", "blocked by the provider"},
    {"Dyn badagent", "DYN", HttpOk + "badagent", "refused"},
    {"Dyn dnserr", "DYN", HttpOk + "dnserr", "the provider asks to wait"},
    {"Dyn 911", "DYN", HttpOk + "911", "the provider asks to wait"},
    {"Dyn a line for each name", "DYN", HttpOk + "good 192.0.2.1\nnochg 192.0.2.1\nnohost",
     "refused: the name is not in this account"},
    {"No-IP good", "NOIP", HttpOk + "good 192.0.2.1", "updated"},
    {"No-IP nochg", "NOIP", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"No-IP nohost", "NOIP", HttpOk + "nohost", "refused: the name is not in this account"},
    {"No-IP badauth", "NOIP", HttpOk + "badauth", "refused: wrong user name or password"},
    {"No-IP badagent", "NOIP", HttpOk + "badagent", "refused"},
    {"No-IP !donator", "NOIP", HttpOk + "!donator", "refused"},
    {"No-IP abuse", "NOIP", HttpOk + "abuse", "blocked by the provider"},
    {"No-IP 911", "NOIP", HttpOk + "911", "the provider asks to wait"},
    {"Duck DNS OK", "DUCKDNS", HttpOk + "OK", "updated"},
    {"Duck DNS KO", "DUCKDNS", HttpOk + "KO", "refused"},
    {"dynv6 200", "DYNV6", HttpOk + "addresses updated", "accepted"},
    {"dynv6 401", "DYNV6", "HTTP/1.1 401 Unauthorized\r\n\r\ninvalid authentication token",
     "refused: wrong user name or password"},
    {"deSEC good", "DESEC", HttpOk + "good", "updated"},
    {"deSEC 401", "DESEC", "HTTP/1.1 401 Unauthorized\r\n\r\n", "refused: wrong user name or password"},
    {"deSEC 404", "DESEC", "HTTP/1.1 404 Not Found\r\n\r\n", "refused with status 404"},
    {"deSEC 429", "DESEC", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 60\r\n\r\n", "the provider asks to wait"},
    {"Dynu good", "DYNU", HttpOk + "good 192.0.2.1", "updated"},
    {"Dynu nochg", "DYNU", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"Dynu badauth", "DYNU", HttpOk + "badauth", "refused: wrong user name or password"},
    {"Dynu nohost", "DYNU", HttpOk + "nohost", "refused: the name is not in this account"},
    {"Dynu abuse", "DYNU", HttpOk + "abuse", "blocked by the provider"},
    {"Dynu 911", "DYNU", HttpOk + "911", "the provider asks to wait"},
    {"ChangeIP 200", "CHANGEIP", HttpOk + "200 Successful Update", "updated"},
    {"ChangeIP 402", "CHANGEIP", HttpOk + "402 Premium DNS required", "refused"},
    {"ChangeIP 422", "CHANGEIP", HttpOk + "422 Hostname incorrect", "refused"},
    {"3322 good", "PUBYUN", HttpOk + "good 192.0.2.1", "updated"},
    {"3322 nochg", "PUBYUN", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"3322 badauth", "PUBYUN", "HTTP/1.0 401 Unauthorized\r\n\r\nbadauth", "refused: wrong user name or password"},
    {"3322 badsys", "PUBYUN", HttpOk + "badsys", "refused"},
    {"3322 abuse", "PUBYUN", HttpOk + "abuse", "blocked by the provider"},
    {"3322 interror", "PUBYUN", "HTTP/1.0 500 Internal Server Error\r\n\r\ninterror", "server error 500"},
    {"creoline 200", "CREOLINE", HttpOk, "accepted"},
    {"DDNS.org ok", "DDNSORG", HttpOk + "ok 192.0.2.1", "updated"},
    {"DDNS.org nochg", "DDNSORG", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"DDNS.org badauth", "DDNSORG", HttpOk + "badauth", "refused: wrong user name or password"},
    {"DDNS.org !donor", "DDNSORG", HttpOk + "!donor", "refused"},
    {"DDNS.org abuse", "DDNSORG", HttpOk + "abuse", "blocked by the provider"},
    {"DDNS.org 911", "DDNSORG", HttpOk + "911", "the provider asks to wait"},
    {"DNS Park ok", "DNSPARK", HttpOk + "ok", "updated"},
    {"DNS Park nochange", "DNSPARK", HttpOk + "nochange", "unchanged"},
    {"DNS Park unauth", "DNSPARK", HttpOk + "unauth", "refused: wrong user name or password"},
    {"DNS Park nohost", "DNSPARK", HttpOk + "nohost", "refused: the name is not in this account"},
    {"DNS Park abuse", "DNSPARK", HttpOk + "abuse", "blocked by the provider"},
    {"DNS Park blocked", "DNSPARK", HttpOk + "blocked", "blocked by the provider"},
    {"DNS Park nofqdn", "DNSPARK", HttpOk + "nofqdn", "refused"},
    {"DNS Park notdyn", "DNSPARK", HttpOk + "notdyn", "refused"},
    {"domaindiscount24 200", "KEYSYSTEMS", HttpOk, "accepted"},
    {"dyn.addr.tools OK", "ADDRTOOLS", HttpOk + "OK", "updated"},
    {"DynAccess 200", "DYNACCESS", HttpOk, "accepted"},
    {"dyn.rs SUCCESS", "DYNRS", HttpOk + "SUCCESS: home.alice.dyn.rs updated", "updated"},
    {"dyn.rs INFO", "DYNRS", HttpOk + "INFO: same address as before", "unchanged"},
    {"dyn.rs ERROR", "DYNRS", HttpOk + "ERROR: BAD REQUEST", "refused"},
    {"easyDNS 200", "EASYDNS", HttpOk, "accepted"},
    {"freedyn.de 200", "FREEDYN", HttpOk, "accepted"},
    {"GoIP 200", "GOIP", HttpOk, "accepted"},
    {"Internet Ulm 200", "INULM", HttpOk, "accepted"},
    {"IPv64 200", "IPV64", HttpOk, "accepted"},
    {"mayDDNS good", "MAYDDNS", HttpOk + "good 192.0.2.1", "updated"},
    {"mayDDNS nochg", "MAYDDNS", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"mayDDNS badauth", "MAYDDNS", "HTTP/1.1 401 Unauthorized\r\n\r\nbadauth", "refused: wrong user name or password"},
    {"mayDDNS notfound", "MAYDDNS", "HTTP/1.1 404 Not Found\r\n\r\nnotfound",
     "refused: the name is not in this account"},
    {"mayDDNS nohost, the name missing", "MAYDDNS", "HTTP/1.1 400 Bad Request\r\n\r\nnohost", "refused"},
    {"mayDDNS abuse, its rate limit", "MAYDDNS", "HTTP/1.1 429 Too Many Requests\r\n\r\nabuse",
     "the provider asks to wait"},
    {"mayDDNS dnserr", "MAYDDNS", "HTTP/1.1 502 Bad Gateway\r\n\r\ndnserr", "server error 502"},
    {"nsupdate.info 200", "NSUPDATE", HttpOk + "good 192.0.2.1", "accepted"},
    {"OVHcloud 200", "OVH", HttpOk, "accepted"},
    {"Selfhost 200", "SELFHOST", "HTTP/1.1 200 OK\r\n\r\n", "accepted"},
    {"Selfhost 204, no change", "SELFHOST", "HTTP/1.1 204 No Content\r\n\r\n", "accepted"},
    {"Selfhost 401", "SELFHOST", "HTTP/1.1 401 Unauthorized\r\n\r\n", "refused: wrong user name or password"},
    {"Selfhost 409, no zone", "SELFHOST", "HTTP/1.1 409 Conflict\r\n\r\n", "refused with status 409"},
    {"Selfhost 503, too soon", "SELFHOST", "HTTP/1.1 503 Service Unavailable\r\n\r\n", "server error 503"},
    {"spDYN good", "SPDYN", HttpOk + "good 192.0.2.1", "updated"},
    {"spDYN nochg", "SPDYN", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"spDYN badauth", "SPDYN", HttpOk + "badauth", "refused: wrong user name or password"},
    {"spDYN !yours", "SPDYN", HttpOk + "!yours", "refused: the name is not in this account"},
    {"spDYN nohost", "SPDYN", HttpOk + "nohost", "refused: the name is not in this account"},
    {"spDYN notfqdn", "SPDYN", HttpOk + "notfqdn", "refused"},
    {"spDYN abuse", "SPDYN", HttpOk + "abuse", "blocked by the provider"},
    {"spDYN fatal", "SPDYN", HttpOk + "fatal", "blocked by the provider"},
    {"tiggerswelt good", "TIGGERSWELT", HttpOk + "good 192.0.2.1", "updated"},
    {"tiggerswelt nochg", "TIGGERSWELT", HttpOk + "nochg 192.0.2.1", "unchanged"},
    {"tiggerswelt badauth", "TIGGERSWELT", "HTTP/1.1 401 Unauthorized\r\n\r\nbadauth",
     "refused: wrong user name or password"},
    {"tiggerswelt abuse for an unknown name", "TIGGERSWELT", "HTTP/1.1 400 Bad Request\r\n\r\nabuse", "refused"},
    {"tiggerswelt a line for each name", "TIGGERSWELT", HttpOk + "good 192.0.2.1\nnochg 192.0.2.1", "updated"},
    {"variomedia 200", "VARIOMEDIA", HttpOk, "accepted"},
    {"VisualDNS good", "VISUALDNS", HttpOk + "good", "updated"},
    {"VisualDNS nochg", "VISUALDNS", HttpOk + "nochg", "unchanged"},
    {"VisualDNS nohost", "VISUALDNS", HttpOk + "nohost", "refused: the name is not in this account"},
    {"VisualDNS numhost", "VISUALDNS", HttpOk + "numhost", "refused: the name is not in this account"},
    {"VisualDNS badauth", "VISUALDNS", HttpOk + "badauth", "refused: wrong user name or password"},
    {"VisualDNS badparam", "VISUALDNS", HttpOk + "badparam mx", "refused"},
    {"YDNS good", "YDNS", HttpOk + "good", "updated"},
    {"YDNS 400", "YDNS", "HTTP/1.1 400 Bad Request\r\n\r\n", "refused with status 400"},
    {"YDNS 401", "YDNS", "HTTP/1.1 401 Unauthorized\r\n\r\n", "refused: wrong user name or password"},
    {"Zonomi 200", "ZONOMI", HttpOk, "accepted"},
};
