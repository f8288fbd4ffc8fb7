#pragma once

#include <string_view>

enum class TInPlaceResult {
    Written,
    // The old bytes and length are back.
    Failed,
    // The old content could not be put back either.
    Damaged,
};

// Writes content into the open file fd (read and write) in place of what it
// holds, so that a failure puts the old content back: it keeps the bytes it
// overwrites or cuts off, reserves the new size before the first byte is
// overwritten, writes only the pieces that change and syncs. Only a crash or
// power cut while it writes can leave a mix of old and new. Where it fails,
// errno tells why.
TInPlaceResult WriteInPlace(int fd, std::string_view content);
