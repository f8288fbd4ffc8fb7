#include "u_ContentHash.h"

#include <xxhash.h>

#include <new>

// A copy would free the state twice.
struct TContentHash::TState {
    TState() = default;
    TState(const TState &) = delete;
    TState &operator=(const TState &) = delete;
    ~TState() { XXH3_freeState(Xxh3); }

    XXH3_state_t *Xxh3 = XXH3_createState();
};

TContentHash::TContentHash() : FState(std::make_unique<TState>())
{
    if (FState->Xxh3 == nullptr)
        throw std::bad_alloc();
    XXH3_64bits_reset(FState->Xxh3);
}

TContentHash::~TContentHash() = default;

void TContentHash::Add(std::string_view bytes)
{
    XXH3_64bits_update(FState->Xxh3, bytes.data(), bytes.size());
}

uint64_t TContentHash::Value() const
{
    return XXH3_64bits_digest(FState->Xxh3);
}
