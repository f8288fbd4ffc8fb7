#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1, on a port the system chooses, served by a
// thread of its own until it is destroyed. It answers every request with a
// 200 reply carrying ReplyBody, and like an HTTP/1.1 server with keep-alive it
// closes a connection only when the request says "Connection: close" or the
// client goes away; a client that does not ask waits for ever. Each reply
// goes out replyDelay after its request, as from a slow application behind a
// proxy; the peer serves nothing else meanwhile.
class TLocalHttpPeer {
public:
    explicit TLocalHttpPeer(std::string replyBody, std::chrono::milliseconds replyDelay = {});
    ~TLocalHttpPeer();
    TLocalHttpPeer(const TLocalHttpPeer &) = delete;
    TLocalHttpPeer &operator=(const TLocalHttpPeer &) = delete;

    int Port() const { return FPort; }
    // Every request received so far in order of arrival, each up to its empty
    // line, as sent.
    std::vector<std::string> Requests() const;

private:
    struct TConnection {
        int Socket;
        std::string Pending;
    };

    void Serve();
    // False when the connection is to be closed.
    bool Receive(TConnection &connection);
    bool AnswerCompleteRequests(TConnection &connection);

    std::string FReply;
    std::chrono::milliseconds FReplyDelay;
    int FListener = -1;
    int FPort = 0;
    int FStopPipe[2] = {-1, -1};
    mutable std::mutex FLock;
    std::vector<std::string> FReceived;
    std::thread FThread;
};
