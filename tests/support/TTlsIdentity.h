#pragma once

#include <string>

// A certificate and its key, as PEM files, for a server that speaks TLS.
struct TTlsIdentity {
    std::string Certificate;
    std::string Key;
};
