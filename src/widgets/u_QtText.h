#pragma once

#include "u_TextEncoding.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The core holds 8-bit texts; these are the only crossings to QString.

// A message of the core: its UTF-8 as UTF-8, any other byte as Latin-1.
QString MessageText(std::string_view bytes);

// A file's bytes shown in a field, decoded in the file's encoding. Bytes of
// a UTF-8 file are valid UTF-8, and every byte is a Latin-1 character, so
// that writing the field back gives the same bytes.
QString FieldText(std::string_view bytes, TTextEncoding encoding);
// A field's text as bytes of the encoding; none when a character has no
// form there (outside Latin-1, or a lone surrogate in UTF-8).
std::optional<std::string> FieldBytes(const QString &text, TTextEncoding encoding);

// File names as the core takes them: the local file-name encoding.
std::string FileNameBytes(const QString &fileName);
QString FileNameText(const std::string &fileName);
