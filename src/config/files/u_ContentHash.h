#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// A 64-bit hash of a file's bytes, fed piece by piece; the pieces may be cut
// anywhere. XXH3 of libxxhash: fast, not cryptographic. It tells a changed
// file from the one that was read, it does not defend against forgery.
class TContentHash {
public:
    TContentHash();
    ~TContentHash();
    TContentHash(const TContentHash &) = delete;
    TContentHash &operator=(const TContentHash &) = delete;

    void Add(std::string_view bytes);
    uint64_t Value() const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
