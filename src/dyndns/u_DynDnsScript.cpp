#include "u_DynDnsScript.h"

#include "u_AccountRules.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
#include "u_HostNames.h"
#include "u_Kalmora.h"
#include "u_Translated.h"
#include "u_UpdateRequest.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

#ifdef _WIN32
constexpr char PathDelimiter = '\\';
#else
constexpr char PathDelimiter = '/';
#endif

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsPlaceholderNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_';
}

// The answer file's name stands unquoted in the script; these characters
// cannot split it, glob or climb out of its folder, and the length suits any
// file system of the router.
std::string FileNameToken(std::string_view text)
{
    constexpr size_t MaxTokenLength = 64;
    std::string result(text.substr(0, MaxTokenLength));
    for (char &c : result)
        if (!(IsAsciiLetterOrDigit(c) || c == '.' || c == '_' || c == '-'))
            c = '_';
    return result;
}

std::string_view ValueOf(const TScriptVariables &variables, std::string_view name)
{
    for (const std::string &entry : variables) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos && SameText(std::string_view(entry).substr(0, equals), name))
            return std::string_view(entry).substr(equals + 1);
    }
    return {};
}

bool IsShellNameChar(char c)
{
    return IsAsciiLetterOrDigit(c) || c == '_';
}

struct TPlaceholder {
    size_t Start;
    size_t End;
    std::string_view Name;
};

// The first well-formed ${NAME} at or after from. A "$" that starts none is
// skipped over; the name characters it was followed by hold no "$", so every
// character is looked at a bounded number of times.
std::optional<TPlaceholder> NextPlaceholder(std::string_view text, size_t from)
{
    for (size_t start = text.find("${", from); start != std::string_view::npos; start = text.find("${", start + 1)) {
        const size_t nameStart = start + 2;
        size_t nameEnd = nameStart;
        while (nameEnd < text.size() && IsPlaceholderNameChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd > nameStart && nameEnd < text.size() && text[nameEnd] == '}')
            return TPlaceholder{start, nameEnd + 1, text.substr(nameStart, nameEnd - nameStart)};
    }
    return std::nullopt;
}

// The request target as the preview shows it, appended to a text: the
// template's own text and the values as they are, the password as "***"
// and the router's address as the script's reference to it. The shell reads
// the longest name after a "$", so a bare reference such as $MYIP followed
// by a letter, digit or "_" gets its braces ("${MYIP}d", unlike a literal
// "$MYIPd").
class TShownTarget : public TTargetWriter {
public:
    explicit TShownTarget(std::string &text) : FText(text) {}

    void Literal(std::string_view piece) override { Append(piece); }
    void Value(std::string_view encoded, bool password) override { Append(password ? HiddenValue : encoded); }
    void Address() override
    {
        Append(ShownAddress);
        FOpenReference = FText.size() - ShownAddress.size();
    }

    static constexpr std::string_view HiddenValue = "***";

private:
    static constexpr std::string_view ShownAddress = "$MYIP";

    void Append(std::string_view piece)
    {
        if (piece.empty())
            return;
        if (FOpenReference != NoReference && IsShellNameChar(piece.front())) {
            FText.insert(FOpenReference + 1, 1, '{');
            FText += '}';
        }
        FOpenReference = NoReference;
        FText += piece;
    }

    static constexpr size_t NoReference = std::string::npos;
    std::string &FText;
    size_t FOpenReference = NoReference; // where a bare reference at the end of FText starts
};

bool IsAsciiByte(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// The provider's name as printf's format, for the script's progress line.
// The script holds ASCII alone: in a locale such as GBK or Shift_JIS a byte
// from 0x80 up joins the byte behind it into one character, and yash stops at
// a byte that is no character; such bytes, and "'", stand as octal escapes,
// "%" as "%%". A backslash the name cannot hold.
std::string NameFormat(std::string_view name)
{
    std::string format;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%')
            format += "%%";
        else if (c == '\'' || !IsAsciiByte(c))
            format.append(1, '\\')
                .append(1, static_cast<char>('0' + (byte >> 6)))
                .append(1, static_cast<char>('0' + ((byte >> 3) & 7)))
                .append(1, static_cast<char>('0' + (byte & 7)));
        else
            format += c;
    }
    return format;
}

// The script's functions, written once: the whole script runs in one subshell,
// which walks the accounts that follow them as data.
constexpr std::string_view Prelude = R"SCRIPT(#!/bin/sh
# Kalmora's update script: it sends each account's update request (listed at its end) with the
# router's address ($local, from ip-up) and appends each reply to /var/run/answer.<provider>.
# Exit status 0 when every account got a reply; always 0 under set -e, so that ip-up goes on.
(
case $- in *e*) ERREXIT=yes ;; *) ERREXIT='' ;; esac
set +e +u +C
# Zsh reads a script as sh does only when told so; the caller's shell keeps its own ways.
[ -n "$ZSH_VERSION" ] && emulate sh
unset IFS
export LC_ALL=C
MYIP=$local
# The seconds that the whole run may take, and the bytes of each reply that are kept.
BOUND=20 KEEP=65536
RULE=-----------------------------------------

# Ends the run; a caller under set -e learns of a failure from the answer files alone.
finish() {
  [ -n "$ERREXIT" ] && exit 0
  exit "$1"
}

# Says why nothing is sent.
stop() {
  echo "ip-up.dyndns: nothing was sent: $1" >&2
  finish 1
}

# account NUMBER ANSWER-FILE: the account that the lines up to its send describe.
account() { N=$1 ANSWER=$2 NAME='' HOST='' ADDRESS='' SECRET='' TARGET=''; }
# The provider's name as printf's format, its server by name or by address, the Basic secret
# where the provider asks for one, and the request's target; each may come in pieces.
provider() { NAME=$NAME$1; }
host() { HOST=$HOST$1; }
address() { HOST=$HOST$1 ADDRESS=yes; }
secret() { SECRET=$SECRET$1; }
target() { TARGET=$TARGET$1; }
# port PORT TLS [TLS-PORT]: TLS is no, prefer or yes.
port() { PORT=$1 TLS=$2 TLS_PORT=$3; }
# send [address]: the first pass sends the account's request, the second reports on its reply;
# a request that carries the address is not sent without one.
send() { "$PASS" "$1"; }

# How the request goes: tls, plain or plain-not-tls; or not at all: no-address or no-tls.
way() {
  if [ "$1" = address ] && [ -z "$MYIP" ]; then WAY=no-address
  elif [ "$TLS" != no ] && [ -n "$CA" ]; then WAY=tls
  elif [ "$TLS" = yes ]; then WAY=no-tls
  elif [ "$TLS" = prefer ]; then WAY=plain-not-tls
  else WAY=plain
  fi
}

# The head of the account's answer block.
block_head() { [ -f "$ANSWER" ] && echo; echo "$RULE"; echo "$STAMP"; echo "$RULE"; }

# The server as a URL names it, and the Host header's value: with the port where it is not the
# default $2 (RFC 9110).
host_header() {
  case $HOST in *:*) SERVER="[$HOST]" ;; *) SERVER=$HOST ;; esac
  H=$SERVER
  [ "$1" = "$2" ] || H=$H:$1
}

# Starts the account's client in the background, reading $N.in and writing $N.out; exec makes
# the background job the client itself, whose number the watchdog ends. Openssl checks the
# certificate against the router's bundle, and the name in it or the address.
client() {
  if [ "$WAY" = tls ]; then
    host_header "$TLS_PORT" 443
    set -- -quiet -verify_return_error -CAfile "$CA" -connect "$SERVER:$TLS_PORT"
    if [ -n "$ADDRESS" ]; then set -- "$@" -verify_ip "$HOST"
    else set -- "$@" -servername "$HOST" -verify_hostname "$HOST"
    fi
    exec openssl s_client "$@" < $N.in > $N.out 2> /dev/null &
  else
    host_header "$PORT" 80
    exec /usr/local/bin/netcat "$HOST" "$PORT" < $N.in > $N.out 2> /dev/null &
  fi
}

# Starts the account's exchange in the background, unless there is nothing to send.
request() {
  way "$1"
  case $WAY in
    no-*) block_head > $N ;;
    *) exchange 2> /dev/null & EXCHANGES="$EXCHANGES $N" ;;
  esac
}

# Sends the request through the client and keeps the first $KEEP bytes of the reply in $N.raw.
# Where any came, they go behind the head of the answer block in the file $N, control bytes as
# cat -v shows them, and $N.seen gets the status code, whether the last line is open, and a
# byte if more came. The client's input stays open until the reply has come, as busybox's nc
# stops sending when its input ends, which a proxy takes for a client that has left; but
# openbsd's nc ends only once its input has ended, so there the input ends with the request.
# $N.pid names the client while the watchdog may end it.
exchange() {
  block_head > $N
  client
  CLIENT=$!
  echo $CLIENT > $N.pid
  set -- "GET $TARGET HTTP/1.1" "Host: $H"
  [ -n "$SECRET" ] && set -- "$@" "Authorization: Basic $SECRET"
  exec 3> $N.in
  printf '%s\r\n' "$@" "User-Agent: $AGENT" 'Connection: close' '' >&3
  [ "$WAY" != tls ] && [ -z "$HOLD" ] && exec 3>&-
  exec 4< $N.out
  head -c $KEEP <&4 > $N.raw
  if [ -s $N.raw ]; then
    cat -v $N.raw >> $N
    scan < $N > $N.seen
    # A reply as long as the kept bytes may go on: one byte more tells, or the end, or the bound.
    [ "$SHOWN" -ge $KEEP ] && head -c 1 <&4 >> $N.seen
  fi
  : > $N.pid
  # A client that still sends, or holds the connection open, has given all that is kept.
  kill -s KILL $CLIENT
  wait $CLIENT
}

# Tells of the reply behind the block's head: the code of its status line ("-" for none) and
# whether its last line is open; in SHOWN its length as cat -v shows it, no less than its own.
scan() {
  while IFS= read -r LINE && [ "$LINE" != "$RULE" ]; do :; done
  read -r _
  read -r _
  CODE='' OPEN=ended SHOWN=0
  while IFS= read -r LINE || { [ -n "$LINE" ] && OPEN=open; }; do
    [ -z "$CODE" ] && status_code "$LINE"
    SHOWN=$((SHOWN + ${#LINE} + 1))
  done
  echo "${CODE:--} $OPEN"
}

# The code of a status line, "HTTP/1.1 200 OK", in CODE; "-" for a line that is none.
status_code() {
  case $1 in
    "HTTP/"[0-9]"."[0-9]" "[0-9][0-9][0-9] | "HTTP/"[0-9]"."[0-9]" "[0-9][0-9][0-9][" ^"]*)
      CODE=${1#HTTP/?.? }
      CODE=${CODE%"${CODE#???}"} ;;
    *) CODE=- ;;
  esac
}

# When the bound has passed: ends the clients that still work.
late() {
  for I in $EXCHANGES; do
    if read -r P < $I.pid && [ -n "$P" ]; then
      : > $I.late
      kill -s KILL "$P"
    fi
  done 2> /dev/null
}

# The notes on how the request went, each on a line of its own; the status code in CODE.
notes() {
  CODE='' OPEN='' MORE=''
  case $WAY in
    no-address) echo 'no address was given: the update was not sent' ; return ;;
    no-tls) echo 'not sent: TLS only, and no openssl or no CA bundle on this router' ; return ;;
  esac
  if [ -e $N.seen ]; then
    { read -r CODE OPEN; IFS= read -r MORE || [ -n "$MORE" ]; } < $N.seen && MORE=yes
  fi
  [ "$CODE" = - ] && CODE=''
  [ "$OPEN" = open ] && echo
  [ "$WAY" = plain-not-tls ] && echo 'sent without TLS: no openssl or no CA bundle on this router'
  if [ -e $N.late ] && [ -s $N.raw ]; then
    echo "the server held the connection open: it was closed after $BOUND s"
  elif [ -e $N.late ]; then
    echo "the update timed out after $BOUND s"
  elif [ "$WAY" = tls ] && [ -z "$CODE" ]; then
    echo "the update over TLS failed: no connection, or the server's certificate did not verify"
  elif [ ! -s $N.raw ]; then
    echo 'no reply: the server could not be reached, or sent nothing'
  fi
  [ -n "$MORE" ] && echo 'the reply was cut at 64 KiB'
}

# Completes the account's answer block.
report() {
  way "$1"
  notes >> $N
  [ "$ANSWER" = "$APPEND_TO" ] || append
  APPEND="$APPEND $N" APPEND_TO=$ANSWER
  [ -n "$CODE" ] || MISSED=1
  printf "Setting up dynamic hostname on $NAME\\n"
  echo 'done'
  echo
}

# Appends the blocks of the accounts reported last, which share an answer file, each in one
# write of its own.
append() {
  [ -n "$APPEND" ] && cat $APPEND >> "$APPEND_TO"
  APPEND=''
}

# Looks once at the tools: whether the netcat is openbsd's (by its help), and openssl with the
# CA bundle in the place of Debian's and OpenWrt's, Alpine's, Fedora's or SUSE's.
tools() {
  HOLD=yes
  read -r LINE < netcat
  case $LINE in *OpenBSD*) HOLD='' ;; esac
  CA=''
  command -v openssl > /dev/null || return
  set -- /etc/ssl/certs/ca-certificates.crt /etc/ssl/cert.pem
  for CA in "$@" /etc/pki/tls/certs/ca-bundle.crt /etc/ssl/ca-bundle.pem; do
    [ -f "$CA" ] && return
  done
  CA=''
}

# update COUNT: every account's request at once, then, once all have ended, their replies in the
# order of the accounts, all within the bound, in a folder of the run's own that goes with it.
update() {
  SLASH='\'
  [ "$SLASH" = "\\" ] || stop 'this shell reads a backslash as another character: start it in C'
  RUN=$(mktemp -d /var/run/dyndns.XXXXXX) && cd "$RUN" || stop 'no folder of its own in /var/run'
  # A core file, should a client dump one, would land here and go with the folder.
  # shellcheck disable=SC3045
  ulimit -c 0 2> /dev/null
  exec date > stamp &
  exec /usr/local/bin/netcat -h > netcat 2>&1 &
  I=$1
  set --
  while [ "$I" -gt 0 ]; do set -- "$@" $I.in $I.out; I=$((I - 1)); done
  [ $# -eq 0 ] || mkfifo "$@" || stop 'no pipes of its own'
  wait
  read -r STAMP < stamp
  tools
  exec sleep $BOUND > /dev/null 2>&1 &
  WATCHDOG=$!
  (
    trap late ALRM
    MISSED=0 EXCHANGES='' APPEND=''
    PASS=request
    accounts
    # Once the watchdog's signal cuts the wait short; then the second waits for what it ended.
    wait
    wait
    PASS=report
    accounts
    append
    kill $WATCHDOG 2> /dev/null
    exit $MISSED
  ) &
  RUNNER=$!
  wait $WATCHDOG 2> /dev/null && kill -s ALRM $RUNNER 2> /dev/null
  wait $RUNNER 2> /dev/null
  S=$?
  cd / && rm -r "$RUN"
  finish $S
}
)SCRIPT";

// No line of the script is longer, so that a person takes each in at a look.
constexpr size_t MaxLineLength = 100;

// Bytes that a shell word may hold unquoted, none of which means anything to
// the shell anywhere in a word.
bool IsPlainWordChar(char c)
{
    return IsAsciiLetterOrDigit(c) || std::string_view("_./:@%+=,-").find(c) != std::string_view::npos;
}

// A word of the script's data, literal text and the router's address, written
// as the lines of a command that appends each of its pieces to a variable, so
// that no line outgrows MaxLineLength. Plain text stands unquoted, other text
// in single quotes, where nothing but "'" means anything, and "'" in double
// quotes: no backslash anywhere, which a shell that reads its byte as another
// character would not take for one.
class TDataWord : public TTargetWriter {
public:
    void Literal(std::string_view text) override
    {
        if (text.empty())
            return;
        if (FAtoms.empty() || FAtoms.back().Address)
            FAtoms.push_back({.Text = {}, .Address = false});
        FAtoms.back().Text.append(text);
    }
    void Value(std::string_view encoded, bool /*password*/) override { Literal(encoded); }
    void Address() override { FAtoms.push_back({.Text = {}, .Address = true}); }
    void Clear() { FAtoms.clear(); }

    // "  command piece" lines, as many as it takes.
    void AppendLines(std::string &out, std::string_view command) const
    {
        TLinePacker lines(out, command);
        if (FAtoms.empty())
            lines.Add("''");
        for (const TAtom &atom : FAtoms) {
            if (atom.Address)
                lines.Add("\"$MYIP\"");
            else
                AddLiteral(lines, atom.Text);
        }
        lines.Finish();
    }

private:
    struct TAtom {
        std::string Text;
        bool Address;
    };

    // Fills lines of a command with tokens, a new line where a token would
    // overflow the one begun.
    class TLinePacker {
    public:
        TLinePacker(std::string &out, std::string_view command) : FOut(out)
        {
            FStart.append("  ").append(command).append(" ");
            FLine = FStart;
        }
        void Finish() { FOut.append(FLine).append("\n"); }

        // Room for a token on the line begun, or on a new one when the line
        // begun has less than least.
        size_t Room(size_t least)
        {
            if (MaxLineLength - FLine.size() < least)
                Break();
            return MaxLineLength - FLine.size();
        }
        void Add(std::string_view token)
        {
            if (FLine.size() + token.size() > MaxLineLength)
                Break();
            FLine.append(token);
        }

    private:
        void Break()
        {
            if (FLine.size() > FStart.size()) {
                FOut.append(FLine).append("\n");
                FLine = FStart;
            }
        }

        std::string &FOut;
        std::string FStart;
        std::string FLine;
    };

    // Text that is no plain word goes in single quotes, in as few pieces as
    // the lines take, each "'" in double quotes of its own.
    static void AddLiteral(TLinePacker &lines, std::string_view text)
    {
        constexpr size_t Least = 8; // a piece's own length at the least, its quotes besides
        const bool plain = std::all_of(text.begin(), text.end(), IsPlainWordChar);
        const size_t quotes = plain ? 0 : 2;
        std::string token;
        for (size_t start = 0; start < text.size();) {
            if (text[start] == '\'') {
                lines.Add("\"'\"");
                ++start;
                continue;
            }
            const size_t room = lines.Room(std::min(Least, text.size() - start) + quotes) - quotes;
            const size_t end = std::min({text.find('\'', start), text.size(), start + room});
            token.assign(plain ? "" : "'").append(text.substr(start, end - start)).append(plain ? "" : "'");
            lines.Add(token);
            start = end;
        }
    }

    std::vector<TAtom> FAtoms;
};

// The lines of data "  command text".
void AppendDataLines(std::string &out, std::string_view command, std::string_view text)
{
    TDataWord word;
    word.Literal(text);
    word.AppendLines(out, command);
}

std::string_view TlsWord(TTlsUse use)
{
    switch (use) {
    case TTlsUse::No:
        break;
    case TTlsUse::Prefer:
        return "prefer";
    case TTlsUse::Only:
        return "yes";
    }
    return "no";
}

// What the lines of one provider's accounts share, made once: the answer
// file, the lines that name the provider, its server and ports, and the
// request's template. An account's number names the files of its request.
class TProviderLines {
public:
    explicit TProviderLines(const TProviderData &provider)
        : FMethod(provider.UpdateMethod()), FTarget(FMethod.Url()),
          FAnswer("/var/run/answer." + FileNameToken(provider.Name()))
    {
        AppendDataLines(FServerLines, "provider", NameFormat(provider.Name()));
        // Openssl checks the certificate for the address where the server is named by one.
        const bool address = IsIpv6Address(FMethod.Host()) || IsIpv4Address(FMethod.Host());
        AppendDataLines(FServerLines, address ? "address" : "host", FMethod.Host());
        FServerLines.append("  port ").append(IntToStr(FMethod.Port())).append(" ").append(TlsWord(FMethod.Tls()));
        if (FMethod.Tls() != TTlsUse::No)
            FServerLines.append(" ").append(IntToStr(FMethod.TlsPort()));
        FServerLines.append("\n");
    }

    // word: room for the account's target, kept from one account to the next.
    void AppendAccount(std::string &script, const TDynDnsEntry &account, int32_t number, TDataWord &word) const
    {
        script.append("  account ").append(IntToStr(number)).append(" ").append(FAnswer).append("\n");
        script.append(FServerLines);
        // Base64, which needs no quotes.
        if (FMethod.AuthBasic())
            AppendDataLines(script, "secret", AccountSecret(account));
        word.Clear();
        FTarget.WriteTarget(account, word);
        word.AppendLines(script, "target");
        // Without the address a provider would clear the name's record: the
        // script sends such a request only with one.
        script.append(FTarget.NamesAddress() ? "  send address\n" : "  send\n");
    }

private:
    const TUpdateMethod &FMethod;
    TRequestTemplate FTarget;
    std::string FAnswer;
    std::string FServerLines; // provider, host or address, and port
};

// The provider of each account, each account checked with it; raises
// EScriptRefused for the first that cannot go into the script. Found once
// here, so that writing the accounts' blocks looks up none.
std::vector<const TProviderData *> CheckedProviders(std::span<const TDynDnsEntry *const> accounts,
                                                    const TDynDnsProviders &providers)
{
    const TAccountRules rules(providers);
    std::vector<const TProviderData *> found;
    found.reserve(accounts.size());
    for (size_t place = 0; place < accounts.size(); ++place) {
        const std::vector<TAccountFinding> refusals = rules.OfScript(*accounts[place], place);
        if (!refusals.empty())
            throw EScriptRefused(refusals.front().Message);
        found.push_back(ProviderOf(*accounts[place], providers));
    }
    return found;
}

// The script a piece at a time, each provider's lines made once, so that a
// hundred thousand accounts cost little beyond their own bytes.
class TScriptBuilder {
public:
    // providers: what CheckedProviders found for the accounts.
    TScriptBuilder(std::span<const TDynDnsEntry *const> accounts, std::vector<const TProviderData *> providers)
        : FAccounts(accounts), FProviders(std::move(providers))
    {}

    // Appends the text to out, and hands out to take whenever it has grown by
    // a megabyte and at the end; take may empty it.
    template <typename TTake>
    void Write(std::string &out, TTake take)
    {
        out.append(Prelude).append("\n");
        out.append(Format("AGENT='%s'\n", {UserAgent()}));
        out.append("\naccounts() {\n");
        // A function holds a command at least.
        if (FAccounts.empty())
            out.append("  :\n");
        TDataWord word;
        size_t taken = out.size();
        // Each request its own block, numbered from 1, as the prelude keeps
        // the files of an exchange by its number: a provider that takes one
        // name a request gets a block for each name of a host list.
        int32_t requests = 0;
        for (size_t place = 0; place < FAccounts.size(); ++place) {
            const TDynDnsEntry &account = *FAccounts[place];
            const TProviderData &provider = *FProviders[place];
            const TProviderLines &lines = LinesOf(provider);
            if (provider.UpdateMethod().NamesPerRequest() == TNamesPerRequest::List) {
                AppendBlock(out, lines, account, ++requests, word);
            } else {
                TDynDnsEntry single(account);
                for (std::string &host : RequestHosts(account, provider)) {
                    single.Hostname = std::move(host);
                    AppendBlock(out, lines, single, ++requests, word);
                }
            }
            TakeEachMegabyte(out, taken, take);
        }
        out.append("}\n\nupdate ").append(IntToStr(requests)).append("\n)\n");
        take(out);
    }

private:
    static void AppendBlock(std::string &out, const TProviderLines &lines, const TDynDnsEntry &account, int32_t number,
                            TDataWord &word)
    {
        if (number > 1)
            out.append("\n");
        lines.AppendAccount(out, account, number, word);
    }

    template <typename TTake>
    static void TakeEachMegabyte(std::string &out, size_t &taken, TTake take)
    {
        constexpr size_t PieceSize = 1 << 20;
        if (out.size() >= taken + PieceSize) {
            take(out);
            taken = out.size();
        }
    }

    const TProviderLines &LinesOf(const TProviderData &provider)
    {
        return FLines.try_emplace(&provider, provider).first->second;
    }

    std::span<const TDynDnsEntry *const> FAccounts;
    std::vector<const TProviderData *> FProviders;
    std::unordered_map<const TProviderData *, TProviderLines> FLines;
};

} // namespace

std::string ExpandVars(std::string_view text, const TScriptVariables &variables)
{
    // One pass: inserted values are never scanned again.
    std::string result;
    size_t done = 0;
    for (auto placeholder = NextPlaceholder(text, 0); placeholder;
         placeholder = NextPlaceholder(text, placeholder->End)) {
        result.append(text.substr(done, placeholder->Start - done)).append(ValueOf(variables, placeholder->Name));
        done = placeholder->End;
    }
    return result.append(text.substr(done));
}

std::string ToNativePath(std::string_view path)
{
    std::string result(path);
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '/' || c == '\\'; }, PathDelimiter);
    return result;
}

std::vector<std::string> ShownRequest(const TDynDnsEntry &account, const TProviderData &provider)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const TRequestTemplate request(method.Url());
    // A request line for each request, the rest of the head the same.
    std::vector<std::string> lines;
    TDynDnsEntry one(account);
    for (std::string &hosts : RequestHosts(account, provider)) {
        one.Hostname = std::move(hosts);
        std::string target;
        TShownTarget shown(target);
        request.WriteTarget(one, shown);
        lines.push_back(Format("GET %s HTTP/1.1", {target}));
    }
    if (method.AuthBasic())
        lines.push_back(std::string("Authorization: Basic ").append(TShownTarget::HiddenValue));
    return lines;
}

std::string RequestRoute(const TProviderData &provider, TRouteText text)
{
    const auto words = [text](const char *format) {
        return text == TRouteText::Translated ? Translated("TDynDnsScript", format) : std::string(format);
    };
    const TUpdateMethod &method = provider.UpdateMethod();
    const std::string host = IsIpv6Address(method.Host()) ? "[" + method.Host() + "]" : method.Host();
    const std::string plain = host + ":" + IntToStr(method.Port());
    switch (method.Tls()) {
    case TTlsUse::No:
        break;
    case TTlsUse::Prefer:
        return Format(words(QT_TRANSLATE_NOOP("TDynDnsScript", "over TLS to %s, else plain HTTP to %s")),
                      {host + ":" + IntToStr(method.TlsPort()), plain});
    case TTlsUse::Only:
        return words(QT_TRANSLATE_NOOP("TDynDnsScript", "over TLS only"));
    }
    return Format(words(QT_TRANSLATE_NOOP("TDynDnsScript", "plain HTTP to %s")), {plain});
}

void CheckScriptAccounts(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    CheckedProviders(accounts, providers);
}

std::string ScriptText(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    std::string script;
    TScriptBuilder(accounts, CheckedProviders(accounts, providers)).Write(script, [](const std::string &) {});
    return script;
}

TSaveNotes WriteScript(const std::string &fileName, std::span<const TDynDnsEntry *const> accounts,
                       const TDynDnsProviders &providers)
{
    // Every account is checked before the file is created, so a refusal
    // leaves no trace. Its lines end with LF alone: every CR would end up
    // inside the router's commands.
    TScriptBuilder builder(accounts, CheckedProviders(accounts, providers));
    TBwFileWriter writer(fileName, TBwFileWriter::TAccess::OwnerOnlyExecutable);
    std::string piece;
    builder.Write(piece, [&](std::string &text) {
        WriteString(writer, text);
        text.clear();
    });
    writer.Commit();
    return writer.Notes();
}
