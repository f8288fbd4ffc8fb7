#include "TTestCa.h"

#include "BoundedRun.h"
#include "TestFiles.h"

#include <chrono>
#include <stdexcept>

namespace {
// Key generation on a loaded machine takes a while; no test waits longer.
constexpr std::chrono::seconds MakeLimit(60);
} // namespace

TTestCa::TTestCa(const TScratchDir &dir) : FDir(dir)
{
    Make({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", Path("ca.key"), "-out", Path("ca.pem"), "-days",
          "2", "-subj", "/CN=Kalmora Test CA"});
    Make({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", Path("stranger.key"), "-out",
          Path("stranger.pem"), "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"});
}

std::string TTestCa::Bundle() const
{
    return Path("ca.pem");
}

TTlsIdentity TTestCa::Signed(const std::string &name) const
{
    const std::string key = Path(name + ".key");
    const std::string request = Path(name + ".csr");
    const std::string certificate = Path(name + ".pem");
    Make({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj", "/CN=" + name});
    const std::string extensions = FDir.Write(name + ".ext", "subjectAltName=DNS:" + name + "\n");
    Make({"x509", "-req", "-in", request, "-CA", Path("ca.pem"), "-CAkey", Path("ca.key"), "-CAcreateserial", "-out",
          certificate, "-days", "2", "-extfile", extensions});
    return {certificate, key};
}

TTlsIdentity TTestCa::Stranger() const
{
    return {Path("stranger.pem"), Path("stranger.key")};
}

std::string TTestCa::Path(const std::string &name) const
{
    return FDir.Path("ca-" + name);
}

void TTestCa::Make(const std::vector<std::string> &arguments) const
{
    const TRunOutcome outcome =
        RunWithin(MakeLimit, FindOnPath("openssl"), arguments, {"PATH=/usr/bin:/bin"}, FDir.Path("openssl.txt"));
    if (!outcome.Finished || outcome.ExitStatus != 0)
        throw std::runtime_error("openssl failed: " + ReadBytes(FDir.Path("openssl.txt")));
}
