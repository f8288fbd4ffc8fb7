#include "base64.h"

#include "u_BwException.h"

#include <algorithm>
#include <memory>

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t SecretArea = 1024;

void EncodeGroup(const unsigned char *bytes, char *out)
{
    const uint32_t group = (uint32_t{bytes[0]} << 16) | (uint32_t{bytes[1]} << 8) | uint32_t{bytes[2]};
    out[0] = Alphabet[(group >> 18) & 0x3F];
    out[1] = Alphabet[(group >> 12) & 0x3F];
    out[2] = Alphabet[(group >> 6) & 0x3F];
    out[3] = Alphabet[group & 0x3F];
}
} // namespace

int64_t TBase64::EncodedLength(int64_t inputLength)
{
    return (inputLength + 2) / 3 * 4;
}

bool TBase64::Encode(const void *input, int32_t inputLength, char *output, int32_t &outputLength, bool paddingAllowed)
{
    BW_ASSERT(inputLength >= 0 && EncodedLength(inputLength) <= INT32_MAX);
    const int32_t rest = inputLength % 3;
    if (rest != 0 && !paddingAllowed)
        return false;
    const auto *bytes = static_cast<const unsigned char *>(input);
    const int32_t full = inputLength - rest;
    int32_t written = 0;
    for (int32_t at = 0; at < full; at += 3, written += 4)
        EncodeGroup(bytes + at, output + written);
    if (rest != 0) {
        // The missing bytes count as zero; their characters become padding.
        unsigned char last[3] = {bytes[full], rest == 2 ? bytes[full + 1] : uint8_t{0}, 0};
        EncodeGroup(last, output + written);
        output[written + 3] = '=';
        if (rest == 1)
            output[written + 2] = '=';
        written += 4;
    }
    outputLength = written;
    return true;
}

std::string CalcSecret(std::string_view text)
{
    BW_ASSERT(text.size() <= INT32_MAX);
    const auto length = static_cast<int32_t>(text.size());
    // 1024 characters hold 768 bytes; a longer text gets an area of its own size.
    const auto area = std::max(SecretArea, static_cast<size_t>(TBase64::EncodedLength(length)));
    const auto output = std::make_unique<char[]>(area);
    int32_t written = 0;
    TBase64::Encode(text.data(), length, output.get(), written, true);
    return std::string(output.get(), static_cast<size_t>(written));
}
