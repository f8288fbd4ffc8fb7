/*
 * Serves one prepared HTTP reply from a thread that polls a stop pipe, the listening socket and
 * the open connections. Received bytes gather per connection until a request head is complete; the
 * head is then logged and the reply sent after the delay. The log is shared with the caller's
 * threads under FLock, while the connections belong to the serving thread alone. The destructor
 * wakes that thread through the pipe and joins it before closing the descriptors it uses.
 */
#include "TLocalHttpPeer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Where the head of the first request in text ends, just behind its empty
// line; npos while it is incomplete. Lines may end with LF or CR LF.
size_t EndOfHead(const std::string &text)
{
    // In "GET / HTTP/1.1\r\n\r\n" the first LF is at 15 and CR LF follows, so the result is 18,
    // the whole length.
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1)) {
        if (text.compare(lf + 1, 1, "\n") == 0)
            return lf + 2;
        if (text.compare(lf + 1, 2, "\r\n") == 0)
            return lf + 3;
    }
    return std::string::npos;
}

// A line must match as a whole, in any case: "CONNECTION: Close" counts, "Connection: close, TE"
// does not.
bool AsksToClose(const std::string &head)
{
    size_t start = 0;
    while (start < head.size()) {
        const size_t lf = std::min(head.find('\n', start), head.size());
        std::string line = head.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (line == "connection: close")
            return true;
        start = lf + 1;
    }
    return false;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished client into
// an error instead of a SIGPIPE that would end the test process; the rest of the reply is then
// dropped.
void SendAll(int socket, const std::string &data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

TLocalHttpPeer::TLocalHttpPeer(std::string replyBody, std::chrono::milliseconds replyDelay)
    : FReply("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(replyBody.size())
             + "\r\n\r\n" + replyBody),
      FReplyDelay(replyDelay)
{
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(FListener, 8) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe(FStopPipe) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        if (FListener >= 0)
            ::close(FListener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
    // Started last, because Serve reads the descriptors and the reply set up before.
    FThread = std::thread([this] { Serve(); });
}

TLocalHttpPeer::~TLocalHttpPeer()
{
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(FStopPipe[1], &stop, 1);
    FThread.join();
    ::close(FStopPipe[0]);
    ::close(FStopPipe[1]);
    ::close(FListener);
}

std::vector<std::string> TLocalHttpPeer::Requests() const
{
    const std::lock_guard<std::mutex> guard(FLock);
    return FReceived;
}

void TLocalHttpPeer::Serve()
{
    std::vector<TConnection> connections;
    for (;;) {
        // The stop pipe is at 0 and the listener at 1, so connection i is at i + 2.
        std::vector<pollfd> watched = {{FStopPipe[0], POLLIN, 0}, {FListener, POLLIN, 0}};
        for (const TConnection &connection : connections)
            watched.push_back({connection.Socket, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            break;
        // Served before the new one is taken in, so that indices still match.
        for (size_t i = connections.size(); i-- > 0;) {
            // Going backwards, an erase shifts only connections already handled. A hang-up or
            // error also sets revents, and recv then reports it.
            if (watched[i + 2].revents != 0 && !Receive(connections[i])) {
                ::close(connections[i].Socket);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if ((watched[1].revents & POLLIN) != 0) {
            const int socket = ::accept(FListener, nullptr, nullptr);
            if (socket >= 0)
                connections.push_back({socket, {}});
        }
    }
    for (const TConnection &connection : connections)
        ::close(connection.Socket);
}

bool TLocalHttpPeer::Receive(TConnection &connection)
{
    char buffer[4096];
    const ssize_t n = ::recv(connection.Socket, buffer, sizeof buffer, 0);
    // 0 means that the client closed its side, a negative value an error; both end the connection.
    if (n <= 0)
        return false;
    connection.Pending.append(buffer, static_cast<size_t>(n));
    return AnswerCompleteRequests(connection);
}

bool TLocalHttpPeer::AnswerCompleteRequests(TConnection &connection)
{
    // One read may bring several requests or half of one: each complete head is answered in order,
    // and the rest waits in Pending for more bytes.
    for (size_t end = EndOfHead(connection.Pending); end != std::string::npos; end = EndOfHead(connection.Pending)) {
        const std::string head = connection.Pending.substr(0, end);
        connection.Pending.erase(0, end);
        {
            // Logged before the reply goes out, so a client that has its reply finds its request
            // in Requests(). The lock is released before the delay, so that Requests() does not
            // wait for it.
            const std::lock_guard<std::mutex> guard(FLock);
            FReceived.push_back(head);
        }
        std::this_thread::sleep_for(FReplyDelay);
        SendAll(connection.Socket, FReply);
        if (AsksToClose(head))
            return false;
    }
    return true;
}
