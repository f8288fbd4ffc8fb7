// The least any client must do for the update script's work: router_floor
// PORT COUNT sends COUNT requests like the script's to 127.0.0.1:PORT at
// once from one process, and reads each reply until the server closes, at
// most 64 KiB of it, within 20 s. A few lines of C.
#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> replies(static_cast<size_t>(count));
    std::vector<size_t> kept(replies.size());
    int pending = 0;
    for (int k = 0; k < count; ++k) {
        char request[512];
        const int length = std::snprintf(request, sizeof request,
                                         "GET /u?h=host%d&ip=192.0.2.7 HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                                         "Authorization: Basic dXNlcjpwYXNzd29yZA==\r\n"
                                         "User-Agent: dyndns/0.3.1 kalmora@example.org\r\nConnection: close\r\n\r\n",
                                         k, port);
        pollfd &reply = replies[static_cast<size_t>(k)];
        reply = {socket(AF_INET, SOCK_STREAM, 0), POLLIN, 0};
        if (connect(reply.fd, reinterpret_cast<const sockaddr *>(&server), sizeof server) != 0
            || write(reply.fd, request, static_cast<size_t>(length)) != length) {
            close(reply.fd);
            reply.fd = -1;
        } else {
            ++pending;
        }
    }
    char buffer[65536];
    while (pending > 0 && poll(replies.data(), replies.size(), 20000) > 0) {
        for (size_t k = 0; k < replies.size(); ++k) {
            if (replies[k].fd < 0 || replies[k].revents == 0)
                continue;
            const ssize_t n = read(replies[k].fd, buffer, sizeof buffer);
            kept[k] += n > 0 ? static_cast<size_t>(n) : 0;
            if (n <= 0 || kept[k] >= sizeof buffer) {
                close(replies[k].fd);
                replies[k].fd = -1;
                --pending;
            }
        }
    }
    return 0;
}
