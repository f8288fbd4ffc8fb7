#pragma once

#include "TTlsIdentity.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// A TLS server on 127.0.0.1, on a port the system chooses, for one
// connection at a time on a thread of its own until it is destroyed. After
// the handshake and the request's head it sends the reply, alone or followed
// by "x" without end, and then drops the connection without TLS's
// close_notify, as some servers do.
class TTlsPeer {
public:
    enum class TReply { Once, Flood };

    TTlsPeer(const TTlsIdentity &identity, std::string reply, TReply kind);
    ~TTlsPeer();
    TTlsPeer(const TTlsPeer &) = delete;
    TTlsPeer &operator=(const TTlsPeer &) = delete;

    int Port() const { return FPort; }
    // How many requests came, each to its empty line.
    int Requests() const { return FRequests; }

private:
    void Serve();

    struct TContext;
    std::unique_ptr<TContext> FContext;
    std::string FReply;
    TReply FKind;
    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStopping = false;
    std::atomic<int> FRequests = 0;
    std::atomic<int> FActive = -1;
    std::thread FThread;
};
