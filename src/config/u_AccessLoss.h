#pragma once

#include <string>
#include <vector>

// What a new file could not be given of the old one's extended attributes
// that grant or limit access (access lists, security labels), and who had
// access to the old file other than its owner.
struct TAccessLoss {
    std::vector<std::string> Attributes; // those that grant or limit access and were not given
    // Why the old file's attributes could not be listed; empty when they could.
    std::string Unreadable;
    std::vector<std::string> Who; // "user bob", "group staff", "all other users"

    bool Any() const { return !Attributes.empty() || !Unreadable.empty(); }
};
