#pragma once

#include <string>

// A message's format in the user's language, its values filled in
// afterwards. Only messages come here: the bytes of files, of the update
// script and of data lines never do, so that no language can change them.
// Without an application object, or for a text that has no translation,
// the format comes back as it is. lupdate reads the calls as translate().
std::string Translated(const char *context, const char *format);
