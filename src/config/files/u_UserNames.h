#pragma once

#include <string>
#include <sys/types.h>

// A user or group as a message names it: "user nobody", "group staff", or by
// number ("user 4242") where the system knows no name.
std::string UserText(uid_t user);
std::string GroupText(gid_t group);
