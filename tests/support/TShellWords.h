#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line of a shell script split into words and operators as a POSIX
// shell reads it, for tests that must know what the shell will run. It is
// strict: whatever could run a command or depend on the environment beyond
// a plain parameter ($NAME or ${NAME}) is a fault of the line.

// A piece of a word: bytes as the shell hands them on, or a parameter.
struct TWordPiece {
    bool Parameter = false;
    bool Quoted = false; // a parameter inside double quotes is not split into fields
    std::string Text;    // the bytes, or the parameter's name

    bool operator==(const TWordPiece &) const = default;
};

struct TShellToken {
    bool Operator = false;
    std::string Text;               // an operator: ";", "|", ">>", "(", ...
    std::vector<TWordPiece> Pieces; // a word; adjacent bytes make one piece

    bool operator==(const TShellToken &) const = default;
};

struct TShellLine {
    std::vector<TShellToken> Tokens;
    // Why the line cannot be trusted: command substitution, a backquote, an
    // expansion that is no plain parameter, an unquoted glob or tilde, an
    // unterminated quote or a line continuation. Empty when there is none.
    std::string Fault;
};

TShellLine SplitShellLine(std::string_view line);

// Tokens to compare with.
TShellToken ShellWord(std::vector<TWordPiece> pieces);
TShellToken ShellWord(std::string_view bytes);
TShellToken ShellOperator(std::string_view text);
TWordPiece Bytes(std::string_view bytes);
TWordPiece Parameter(std::string_view name, bool quoted);
