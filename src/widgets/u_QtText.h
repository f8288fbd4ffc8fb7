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

// File names are bytes. As text they are UTF-8 where they are, and each other
// byte is carried as a character of its own, U+DC80 to U+DCFF (as Python's
// surrogateescape does), so that the bytes come back unchanged.
QString FileNameText(const std::string &fileName);
// The bytes of a name that FileNameText gave, or of one typed (UTF-8). A name
// that holds U+FFFD, which stands for bytes lost where Qt read a name (file
// dialogs, dropped files), or a surrogate that FileNameText never gives, is
// refused with a std::runtime_error that shows the name escaped: it could
// name another file.
std::string FileNameBytes(const QString &fileName);
// The name for a person to read: bytes that are not UTF-8 as \xHH.
QString FileNameShown(const std::string &fileName);
// The bytes of a text that FileNameText gave, a U+FFFD as its UTF-8: for
// the program's arguments, which lose nothing, and for names shown.
std::string CarriedBytes(const QString &text);
