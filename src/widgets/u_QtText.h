#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The core holds 8-bit texts; these are the only crossings to QString.

// A message of the core: its UTF-8 as UTF-8, any other byte as Latin-1.
QString MessageText(std::string_view bytes);

// A file's bytes shown in a field: each byte one character, so that writing
// the field back gives the same bytes.
QString FieldText(std::string_view bytes);
// A field's text as bytes; none when a character lies outside Latin-1.
std::optional<std::string> FieldBytes(const QString &text);

// File names as the core takes them: the local file-name encoding.
std::string FileNameBytes(const QString &fileName);
QString FileNameText(const std::string &fileName);
