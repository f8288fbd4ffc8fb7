#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One connection of a TThreadedPeer, as its behaviour sees it.
class TPeerConnection {
public:
    TPeerConnection(int socket, std::string head, const bool &stopping, std::mutex &lock,
                    std::condition_variable &stopped);

    // The request up to its empty line; empty when none came before the client closed.
    const std::string &Head() const { return FHead; }
    // False once the client or the peer is gone.
    bool Send(std::string_view data) const;
    // False, and at once, when the peer stops meanwhile.
    bool Pause(std::chrono::milliseconds time) const;
    // True once the client has closed the connection, within the time;
    // what it sends meanwhile is read and dropped.
    bool AwaitClientClose(std::chrono::milliseconds within) const;

private:
    int FSocket;
    std::string FHead;
    const bool &FStopping;
    std::mutex &FLock;
    std::condition_variable &FStopped;
};

// An HTTP server on 127.0.0.1, on a port the system chooses, that serves
// every connection on a thread of its own by a behaviour given the
// request's head: one that answers at once, late, never, a byte at a time,
// without end. The connection closes when the behaviour returns; the
// destructor ends every behaviour that waits and closes what is open.
class TThreadedPeer {
public:
    using TBehaviour = std::function<void(const TPeerConnection &connection)>;

    explicit TThreadedPeer(TBehaviour behaviour);
    ~TThreadedPeer();
    TThreadedPeer(const TThreadedPeer &) = delete;
    TThreadedPeer &operator=(const TThreadedPeer &) = delete;

    int Port() const { return FPort; }
    // The heads of the requests in order of arrival.
    std::vector<std::string> Heads() const;

    // A complete reply of status 200 with the body.
    static std::string Reply(std::string_view body);

private:
    void Accept();
    void Serve(int socket);

    TBehaviour FBehaviour;
    int FListener = -1;
    int FPort = 0;
    mutable std::mutex FLock;
    std::condition_variable FStopped;
    bool FStopping = false;
    std::vector<std::string> FHeads;
    std::vector<int> FOpen;
    std::vector<std::thread> FThreads;
    std::thread FAcceptor;
};

// A port on 127.0.0.1 that the system just gave and took back, so that
// nothing listens on it: for a server to take, which fails and is tried
// again where another program took it first, or for a closed port.
int FreeLoopbackPort();
