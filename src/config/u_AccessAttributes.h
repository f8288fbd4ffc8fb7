#pragma once

#include <string>
#include <sys/stat.h>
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

// Gives the open new file to the extended attributes of the open file from,
// whose status is original, and removes those it has and the old one lacks
// (a folder's default access list gives new files one). The file system
// takes what it can: a refused user.* attribute is lost quietly, one that
// grants or limits access is reported, and so are attributes that cannot be
// read at all, so that the caller can give the new file to its owner alone
// instead.
TAccessLoss CopyAttributes(int from, const struct stat &original, int to);

// The warning after a save of fileName that lost what loss names, for the
// user to read.
std::string AccessLossMessage(const std::string &fileName, const TAccessLoss &loss);
