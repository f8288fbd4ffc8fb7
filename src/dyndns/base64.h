#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Base64 with the standard alphabet and "=" padding, no line breaks.
class TBase64 {
public:
    TBase64() = delete;

    // Writes 4 characters for every started group of 3 bytes to output, which
    // must hold EncodedLength(inputLength) characters. Without padding allowed,
    // a length that is no multiple of 3 fails and nothing is written.
    static bool Encode(const void *input, int32_t inputLength, char *output, int32_t &outputLength,
                       bool paddingAllowed);
    static int64_t EncodedLength(int64_t inputLength);
};

// The HTTP Basic credentials of user name ":" password, in base64.
std::string CalcSecret(std::string_view text);
