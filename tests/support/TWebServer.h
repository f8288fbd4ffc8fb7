#pragma once

#include "TTlsIdentity.h"
#include "TestFiles.h"

#include <string>
#include <sys/types.h>
#include <vector>

enum class TWebServerKind { Apache, Lighttpd, Nginx };

// One of the machine's own web servers, run in the foreground on a free
// loopback port with a configuration written into a scratch folder of its
// own. "GET /update" answers 200 with the reply body and a line feed, any
// query taken; nginx also passes "/proxied" on, unchanged, to a backend on
// 127.0.0.1. Each request is logged as "STATUS REQUEST-LINE". Started by the
// constructor within a few seconds or not at all; stopped, with every process
// it started, by the destructor.
class TWebServer {
public:
    // With an identity the server speaks TLS on its port, nginx and Apache only.
    TWebServer(TWebServerKind kind, const std::string &replyBody, int backendPort = 0,
               const TTlsIdentity *tls = nullptr);
    ~TWebServer();
    TWebServer(const TWebServer &) = delete;
    TWebServer &operator=(const TWebServer &) = delete;

    // Why the server could not be started; empty when it runs.
    const std::string &Problem() const { return FProblem; }
    int Port() const { return FPort; }
    // Stops the server, which writes out the log that some servers hold back
    // for seconds, and reads it.
    std::vector<std::string> StopAndReadLog();

private:
    // False when another attempt, on another port, may succeed.
    bool Start(TWebServerKind kind, const std::string &replyBody, int backendPort, const TTlsIdentity *tls);
    bool AwaitListening(const std::string &name, int port);
    void Stop();

    TScratchDir FDir;
    pid_t FServer = -1;
    pid_t FGuardian = -1;
    int FLifeline = -1;
    int FPort = 0;
    std::string FProblem;
};
