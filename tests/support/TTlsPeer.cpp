#include "TTlsPeer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <stdexcept>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

struct TTlsPeer::TContext {
    SSL_CTX *Ssl = SSL_CTX_new(TLS_server_method());

    TContext() = default;
    ~TContext() { SSL_CTX_free(Ssl); }
    TContext(const TContext &) = delete;
    TContext &operator=(const TContext &) = delete;
};

TTlsPeer::TTlsPeer(const TTlsIdentity &identity, std::string reply, TReply kind)
    : FContext(std::make_unique<TContext>()), FReply(std::move(reply)), FKind(kind)
{
    if (FContext->Ssl == nullptr || SSL_CTX_use_certificate_chain_file(FContext->Ssl, identity.Certificate.c_str()) != 1
        || SSL_CTX_use_PrivateKey_file(FContext->Ssl, identity.Key.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("cannot load the TLS identity");
    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(FListener, 8) != 0
        || ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (FListener >= 0)
            ::close(FListener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Serve(); });
}

TTlsPeer::~TTlsPeer()
{
    FStopping = true;
    ::shutdown(FListener, SHUT_RDWR);
    // Ends a reply that a client no longer reads.
    const int active = FActive;
    if (active >= 0)
        ::shutdown(active, SHUT_RDWR);
    FThread.join();
    ::close(FListener);
}

void TTlsPeer::Serve()
{
    // A client that has gone makes the write fail, not the tests end.
    sigset_t pipe{};
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!FStopping) {
        const int socket = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            return;
        FActive = socket;
        SSL *tls = SSL_new(FContext->Ssl);
        SSL_set_fd(tls, socket);
        if (SSL_accept(tls) == 1) {
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(tls, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                head.append(buffer, static_cast<size_t>(n));
            }
            if (head.find("\r\n\r\n") != std::string::npos) {
                ++FRequests;
                const std::string flood(1 << 14, 'x');
                bool sent = SSL_write(tls, FReply.data(), static_cast<int>(FReply.size())) > 0;
                while (sent && FKind == TReply::Flood && !FStopping)
                    sent = SSL_write(tls, flood.data(), static_cast<int>(flood.size())) > 0;
            }
        }
        // Dropped without SSL_shutdown: no close_notify reaches the client.
        SSL_free(tls);
        FActive = -1;
        ::close(socket);
        ERR_clear_error();
    }
}
