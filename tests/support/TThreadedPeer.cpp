#include "TThreadedPeer.h"

#include <algorithm>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TPeerConnection::TPeerConnection(int socket, std::string head, const bool &stopping, std::mutex &lock,
                                 std::condition_variable &stopped)
    : FSocket(socket), FHead(std::move(head)), FStopping(stopping), FLock(lock), FStopped(stopped)
{}

bool TPeerConnection::Send(std::string_view data) const
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(FSocket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool TPeerConnection::Pause(std::chrono::milliseconds time) const
{
    std::unique_lock<std::mutex> guard(FLock);
    return !FStopped.wait_for(guard, time, [this] { return FStopping; });
}

bool TPeerConnection::AwaitClientClose(std::chrono::milliseconds within) const
{
    const auto end = std::chrono::steady_clock::now() + within;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{.fd = FSocket, .events = POLLIN, .revents = 0};
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[512];
        if (::recv(FSocket, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
}

TThreadedPeer::TThreadedPeer(TBehaviour behaviour) : FBehaviour(std::move(behaviour))
{
    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(FListener, 64) != 0
        || ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (FListener >= 0)
            ::close(FListener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
    FAcceptor = std::thread([this] { Accept(); });
}

TThreadedPeer::~TThreadedPeer()
{
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FStopping = true;
        // Wakes the acceptor and every behaviour that reads or sends.
        ::shutdown(FListener, SHUT_RDWR);
        for (const int socket : FOpen)
            ::shutdown(socket, SHUT_RDWR);
    }
    FStopped.notify_all();
    FAcceptor.join();
    for (std::thread &thread : FThreads)
        thread.join();
    ::close(FListener);
}

std::vector<std::string> TThreadedPeer::Heads() const
{
    const std::lock_guard<std::mutex> guard(FLock);
    return FHeads;
}

std::string TThreadedPeer::Reply(std::string_view body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size())
           + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

void TThreadedPeer::Accept()
{
    for (;;) {
        const int socket = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        const std::lock_guard<std::mutex> guard(FLock);
        if (socket < 0 || FStopping) {
            if (socket >= 0)
                ::close(socket);
            if (FStopping)
                return;
            continue;
        }
        FOpen.push_back(socket);
        FThreads.emplace_back([this, socket] { Serve(socket); });
    }
}

void TThreadedPeer::Serve(int socket)
{
    std::string received;
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            received.clear();
            break;
        }
        received.append(buffer, static_cast<size_t>(n));
    }
    const std::string head = received.substr(0, std::min(received.size(), received.find("\r\n\r\n") + 4));
    if (!head.empty()) {
        const std::lock_guard<std::mutex> guard(FLock);
        FHeads.push_back(head);
    }
    FBehaviour(TPeerConnection(socket, head, FStopping, FLock, FStopped));
    const std::lock_guard<std::mutex> guard(FLock);
    FOpen.erase(std::find(FOpen.begin(), FOpen.end(), socket));
    ::close(socket);
}

int FreeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                       && ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (probe >= 0)
        ::close(probe);
    if (!bound)
        throw std::runtime_error("no free port on 127.0.0.1");
    return ntohs(address.sin_port);
}
