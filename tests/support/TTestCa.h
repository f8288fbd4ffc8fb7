#pragma once

#include "TTlsIdentity.h"

#include <string>
#include <vector>

class TScratchDir;

// A CA of the test's own and certificates it signed, made with openssl into
// a scratch folder, for servers that speak TLS to a client that trusts the
// CA alone.
class TTestCa {
public:
    explicit TTestCa(const TScratchDir &dir);

    // The CA's certificate, as PEM: the client's bundle.
    std::string Bundle() const;
    // A certificate for the name, signed by the CA.
    TTlsIdentity Signed(const std::string &name) const;
    // A certificate for localhost that no CA of the bundle signed.
    TTlsIdentity Stranger() const;

private:
    std::string Path(const std::string &name) const;
    void Make(const std::vector<std::string> &arguments) const;

    const TScratchDir &FDir;
};
