#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDynDnsEntry;

// What the account's values may not hold, checked wherever they are taken
// over, saved or put into the update script. Each message names the field,
// its variable for account number n and the account, and never shows the
// text of a password.
std::vector<std::string> AccountValueProblems(const TDynDnsEntry &account, int32_t n);
