#include "TWebServer.h"

#include "BoundedRun.h"
#include "TThreadedPeer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous for a loaded machine, short enough that no test hangs on it.
constexpr std::chrono::seconds StartLimit(10);
constexpr std::chrono::seconds StopLimit(5);
constexpr int StartAttempts = 3;

// As root the servers drop to the user that Debian runs them as.
constexpr const char *ServerUser = "www-data";

struct TSetup {
    std::string Folder;
    int Port;
    std::string ReplyBody;
    int BackendPort;
    std::string User; // empty: the server keeps the identity it was started with
    std::string Group;
    const TTlsIdentity *Tls;
};

std::string ApacheConfig(const TSetup &s)
{
    const std::string f = s.Folder;
    std::string text = "ServerRoot \"" + f + "\"\nDefaultRuntimeDir \"" + f + "\"\nPidFile \"" + f
                       + "/httpd.pid\"\nServerName 127.0.0.1\n"
                         "LoadModule mpm_event_module /usr/lib/apache2/modules/mod_mpm_event.so\n"
                         "LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so\n"
                         "Listen 127.0.0.1:"
                       + std::to_string(s.Port) + "\nDocumentRoot \"" + f + "/htdocs\"\nErrorLog \"" + f
                       + "/error.log\"\nLogFormat \"%>s %r\" request\nCustomLog \"" + f
                       + "/access.log\" request\n<Directory \"" + f
                       + "/htdocs\">\n  Require all granted\n</Directory>\n";
    if (s.Tls != nullptr)
        text += "LoadModule ssl_module /usr/lib/apache2/modules/mod_ssl.so\nSSLEngine on\nSSLCertificateFile \""
                + s.Tls->Certificate + "\"\nSSLCertificateKeyFile \"" + s.Tls->Key + "\"\n";
    if (!s.User.empty())
        text += "User " + s.User + "\nGroup " + s.Group + "\n";
    return text;
}

std::string LighttpdConfig(const TSetup &s)
{
    const std::string f = s.Folder;
    std::string text =
        "server.modules = (\"mod_accesslog\")\nserver.bind = \"127.0.0.1\"\nserver.port = " + std::to_string(s.Port)
        + "\nserver.document-root = \"" + f + "/htdocs\"\nserver.errorlog = \"" + f
        + "/error.log\"\naccesslog.filename = \"" + f + "/access.log\"\naccesslog.format = \"%>s %r\"\n";
    if (!s.User.empty())
        text += "server.username = \"" + s.User + "\"\nserver.groupname = \"" + s.Group + "\"\n";
    return text;
}

// The reply body stands in nginx's quotes, where "$" would name a variable:
// bodies of plain words only.
std::string NginxConfig(const TSetup &s)
{
    const std::string f = s.Folder;
    std::string text = s.User.empty() ? "" : "user " + s.User + " " + s.Group + ";\n";
    text += "daemon off;\nworker_processes 1;\npid " + f + "/nginx.pid;\nerror_log " + f
            + "/error.log;\nevents {}\nhttp {\n";
    for (const char *temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        text += std::string("  ") + temp + "_temp_path " + f + "/" + temp + ";\n";
    text += "  log_format request '$status $request';\n  access_log " + f
            + "/access.log request;\n"
              "  server {\n    listen 127.0.0.1:"
            + std::to_string(s.Port) + (s.Tls != nullptr ? " ssl" : "") + ";\n";
    if (s.Tls != nullptr)
        text += "    ssl_certificate " + s.Tls->Certificate + ";\n    ssl_certificate_key " + s.Tls->Key + ";\n";
    text += "    location = /update { default_type text/plain; return 200 \"" + s.ReplyBody + "\\n\"; }\n";
    if (s.BackendPort != 0)
        text += "    location = /proxied { proxy_pass http://127.0.0.1:" + std::to_string(s.BackendPort) + "; }\n";
    return text + "  }\n}\n";
}

struct TServerType {
    TWebServerKind Kind;
    const char *Program;
    std::string (*Config)(const TSetup &);
    std::vector<std::string> (*Arguments)(const std::string &folder, const std::string &config);
};
const TServerType ServerTypes[] = {
    {TWebServerKind::Apache, "/usr/sbin/apache2", ApacheConfig,
     [](const std::string &, const std::string &config) {
         return std::vector<std::string>{"-f", config, "-D", "FOREGROUND"};
     }},
    {TWebServerKind::Lighttpd, "/usr/sbin/lighttpd", LighttpdConfig,
     [](const std::string &, const std::string &config) {
         return std::vector<std::string>{"-D", "-f", config};
     }},
    // -e: nginx opens its error log before it reads the configuration.
    {TWebServerKind::Nginx, "/usr/sbin/nginx", NginxConfig,
     [](const std::string &folder, const std::string &config) {
         return std::vector<std::string>{"-p", folder + "/", "-e", folder + "/error.log", "-c", config};
     }},
};

const TServerType &TypeOf(TWebServerKind kind)
{
    for (const TServerType &type : ServerTypes)
        if (type.Kind == kind)
            return type;
    throw std::logic_error("unknown web server");
}

struct TServerAccount {
    std::string User;
    std::string Group;
    uid_t UserId;
    gid_t GroupId;
};

// The account that a server started by root drops to; none when the test
// does not run as root, or when the machine lacks it.
std::optional<TServerAccount> DroppedToAccount()
{
    const passwd *user = RunningAsRoot() ? ::getpwnam(ServerUser) : nullptr;
    const group *userGroup = user != nullptr ? ::getgrgid(user->pw_gid) : nullptr;
    if (userGroup == nullptr)
        return std::nullopt;
    return TServerAccount{user->pw_name, userGroup->gr_name, user->pw_uid, user->pw_gid};
}

// The static reply, and the logs, which some servers open only after
// dropping root's rights.
void PrepareFolder(const TScratchDir &dir, const std::string &replyBody, const std::optional<TServerAccount> &account)
{
    ::mkdir(dir.Path("htdocs").c_str(), 0755);
    dir.Write("htdocs/update", replyBody + "\n");
    for (const char *log : {"access.log", "error.log"}) {
        dir.Write(log, "");
        if (account && ::chown(dir.Path(log).c_str(), account->UserId, account->GroupId) != 0)
            throw std::runtime_error("cannot hand the server its log " + dir.Path(log));
    }
}

bool Accepts(int port)
{
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        client >= 0 && ::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (client >= 0)
        ::close(client);
    return connected;
}

// Has ended, without reaping it: while it is a zombie its process group
// cannot pass to another program.
bool HasEnded(pid_t process)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

std::string TextOf(const std::string &path)
{
    try {
        return ReadBytes(path);
    } catch (const std::runtime_error &) {
        return {};
    }
}

pid_t Spawn(std::vector<std::string> command, const std::string &outputFile)
{
    const std::vector<char *> argv = PointerArray(command);
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || input < 0)
        throw std::runtime_error("cannot open the server's output or input");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output);
    ::close(input);
    if (child < 0)
        throw std::runtime_error("cannot start " + command.front());
    ::setpgid(child, child);
    return child;
}

// A process of its own that kills the server's process group as soon as the
// lifeline's write end closes: when Stop closes it, or when the test dies,
// even by SIGKILL, which no destructor outlives. A parent-death signal would
// not do: it is cleared when a server drops root's rights, and it reaches
// the first process only.
pid_t Guard(pid_t group, int &lifeline)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the server's guard");
    const pid_t guard = ::fork();
    if (guard == 0) {
        // Out of the test's group and holding no other lifeline's end.
        ::setpgid(0, 0);
        ::dup2(ends[0], 3);
        ::close_range(4, ~0U, 0);
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(3, &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
        ::kill(-group, SIGKILL);
        ::_exit(0);
    }
    ::close(ends[0]);
    if (guard < 0) {
        ::close(ends[1]);
        throw std::runtime_error("cannot start the server's guard");
    }
    lifeline = ends[1];
    return guard;
}

} // namespace

TWebServer::TWebServer(TWebServerKind kind, const std::string &replyBody, int backendPort, const TTlsIdentity *tls)
{
    for (int attempt = 0; attempt < StartAttempts && !Start(kind, replyBody, backendPort, tls); ++attempt)
        Stop();
}

TWebServer::~TWebServer()
{
    Stop();
}

std::vector<std::string> TWebServer::StopAndReadLog()
{
    Stop();
    const std::string log = TextOf(FDir.Path("access.log"));
    std::vector<std::string> lines;
    for (size_t start = 0; start < log.size();) {
        const size_t end = std::min(log.find('\n', start), log.size());
        lines.push_back(log.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool TWebServer::Start(TWebServerKind kind, const std::string &replyBody, int backendPort, const TTlsIdentity *tls)
{
    const TServerType &type = TypeOf(kind);
    // Neither is mended by another attempt.
    if (::access(type.Program, X_OK) != 0) {
        FProblem = std::string(type.Program) + " is not installed; tools/install-deps.sh installs it";
        return true;
    }
    const std::optional<TServerAccount> account = DroppedToAccount();
    if (RunningAsRoot() && !account) {
        FProblem = std::string("no user ") + ServerUser + " for the server to drop to";
        return true;
    }
    // Path("") ends with the delimiter, which the configurations add themselves.
    const std::string folder = FDir.Path("").substr(0, FDir.Path("").size() - 1);
    PrepareFolder(FDir, replyBody, account);
    const TSetup setup{folder,      FreeLoopbackPort(),           replyBody,
                       backendPort, account ? account->User : "", account ? account->Group : "",
                       tls};
    const std::string config = FDir.Write("server.conf", type.Config(setup));
    std::vector<std::string> command = {type.Program};
    for (const std::string &argument : type.Arguments(folder, config))
        command.push_back(argument);
    FServer = Spawn(command, FDir.Path("output.txt"));
    FGuardian = Guard(FServer, FLifeline);
    return AwaitListening(type.Program, setup.Port);
}

bool TWebServer::AwaitListening(const std::string &name, int port)
{
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    for (;;) {
        const bool ended = HasEnded(FServer);
        if (!ended && Accepts(port)) {
            FPort = port;
            FProblem.clear();
            return true;
        }
        if (ended || std::chrono::steady_clock::now() >= deadline) {
            FProblem = name + (ended ? " ended at start" : " did not listen within the start limit") + ": "
                       + TextOf(FDir.Path("output.txt")) + TextOf(FDir.Path("error.log"));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void TWebServer::Stop()
{
    if (FServer <= 0)
        return;
    // The whole group: nginx's and Apache's workers are children of the first.
    ::kill(-FServer, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + StopLimit;
    while (!HasEnded(FServer) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The guard kills what is left while the first process, not yet reaped,
    // still holds the group's number.
    if (FGuardian > 0) {
        ::close(FLifeline);
        ::waitpid(FGuardian, nullptr, 0);
    } else {
        ::kill(-FServer, SIGKILL);
    }
    ::waitpid(FServer, nullptr, 0);
    FServer = FGuardian = FLifeline = -1;
}
