#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDynDnsEntry;

// What an account's values may hold, checked where they are taken over,
// saved or put into the update script. Messages name the field, and never
// show the text of a password.

// Refused by Generate Script: a control byte, which would reach the
// router's shell and terminal as it is. The message names the variable for
// account number n too. Save writes such a value back as it was read.
std::vector<std::string> AccountValueProblems(const TDynDnsEntry &account, int32_t n);

// Refused by Update: the control bytes of AccountValueProblems in the fields
// that differ from the account as stored, which the user typed or pasted.
std::vector<std::string> TypedValueProblems(const TDynDnsEntry &typed, const TDynDnsEntry &stored, int32_t n);

// Refused by Update and Generate Script: a hostname or domain that no
// provider can update. Save writes names back as they were read.
std::vector<std::string> AccountNameProblems(const TDynDnsEntry &account);

// A single quote is stored as it is, but a router that reads its
// configuration with the shell then cannot read the file.
bool HoldsSingleQuote(std::string_view value);
// The warning for every field of account number n that holds one.
std::vector<std::string> AccountQuoteWarnings(const TDynDnsEntry &account, int32_t n);
