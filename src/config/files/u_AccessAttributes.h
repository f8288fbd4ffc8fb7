#pragma once

#include "u_AccessLoss.h"

#include <string>
#include <sys/stat.h>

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
