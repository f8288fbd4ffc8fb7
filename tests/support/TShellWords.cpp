/*
 * Splits a shell line into words and operators without expanding anything, and reports a fault for
 * syntax such as unquoted globs, backquotes and line continuations. TSplitter walks the line once
 * with FAt, gathering bytes and parameters in FWord until a blank, an operator or the end closes
 * the word. The first fault stops the walk, but tokens read before it stay in the result, so Fault
 * has to be checked before Tokens are used. The free functions at the end build tokens of the same
 * form by hand.
 */
#include "TShellWords.h"

namespace {

// Fixed ASCII ranges, so the answer does not change with the locale as that of isalpha can.
bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsOperatorChar(char c)
{
    return c == ';' || c == '|' || c == '&' || c == '<' || c == '>' || c == '(' || c == ')';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Inside double quotes a backslash escapes only these.
bool IsEscapableInDoubleQuotes(char c)
{
    return c == '$' || c == '`' || c == '"' || c == '\\';
}

class TSplitter {
public:
    explicit TSplitter(std::string_view line) : FLine(line) {}

    TShellLine Split()
    {
        // Each pass moves FAt forward, sets a fault or leaves at a comment, so the loop ends.
        while (Fault().empty() && FAt < FLine.size()) {
            const char c = FLine[FAt];
            if (IsBlank(c)) {
                EndWord();
                ++FAt;
            } else if (c == '#' && !FInWord) {
                // In "a#b" a word is open and the "#" is an ordinary byte; in "a #b" it starts a
                // comment.
                break; // a comment to the end of the line
            } else if (IsOperatorChar(c)) {
                EndWord();
                ReadOperator();
            } else {
                ReadWordPart();
            }
        }
        // Closes a word that runs to the end of the line; after a fault, the part read so far
        // becomes a token too.
        EndWord();
        return FResult;
    }

private:
    const std::string &Fault() const { return FResult.Fault; }
    // The position is where reading stopped: 'abc without its closing quote fails at byte 0, "abc
    // at byte 4, the end of the line.
    void Fail(const std::string &why)
    {
        if (FResult.Fault.empty())
            FResult.Fault = why + " at byte " + std::to_string(FAt);
    }

    void AddBytes(std::string_view bytes)
    {
        FInWord = true;
        // Neighbouring bytes join one piece whatever their quoting, but a parameter always
        // separates: a'b'$C"d" gives ab, C and d.
        if (FWord.empty() || FWord.back().Parameter)
            FWord.push_back(Bytes(""));
        FWord.back().Text += bytes;
    }

    void EndWord()
    {
        if (!FInWord)
            return;
        FResult.Tokens.push_back(ShellWord(std::move(FWord)));
        // A moved-from vector has no certain content, so it is emptied before the next word.
        FWord.clear();
        FInWord = false;
    }

    // Parentheses stand alone; the others make the shell's operators of two
    // characters (";;", "||", "&&", ">>", ">&", ...).
    void ReadOperator()
    {
        const auto single = [](char c) { return c == '(' || c == ')'; };
        size_t end = FAt + 1;
        // At most two characters are joined: "&&&" gives "&&" and "&", and "|(" gives two tokens.
        if (!single(FLine[FAt]) && end < FLine.size() && IsOperatorChar(FLine[end]) && !single(FLine[end]))
            ++end;
        FResult.Tokens.push_back(ShellOperator(FLine.substr(FAt, end - FAt)));
        FAt = end;
    }

    void ReadWordPart()
    {
        const char c = FLine[FAt];
        switch (c) {
        case '\'':
            ReadSingleQuoted();
            return;
        case '"':
            ReadDoubleQuoted();
            return;
        case '\\':
            if (FAt + 1 == FLine.size())
                return Fail("a line continuation");
            AddBytes(FLine.substr(FAt + 1, 1));
            FAt += 2;
            return;
        case '$':
            return ReadParameter(false);
        case '`':
            return Fail("a backquote");
        case '*':
        case '?':
            return Fail("an unquoted glob character");
        case '~':
            // Only a leading tilde would be expanded; in "a~" it is an ordinary byte.
            if (!FInWord)
                return Fail("a tilde expansion");
            break;
        case '[':
            // "[" alone is the test command; anywhere else it opens a glob.
            if (FInWord || (FAt + 1 < FLine.size() && !IsBlank(FLine[FAt + 1])))
                return Fail("an unquoted glob character");
            break;
        default:
            break;
        }
        AddBytes(FLine.substr(FAt, 1));
        ++FAt;
    }

    void ReadSingleQuoted()
    {
        const size_t end = FLine.find('\'', FAt + 1);
        if (end == std::string_view::npos)
            return Fail("an unterminated single quote");
        // Nothing is an escape inside single quotes. For '' the text is empty, but the call still
        // opens a word.
        AddBytes(FLine.substr(FAt + 1, end - FAt - 1));
        FAt = end + 1;
    }

    void ReadDoubleQuoted()
    {
        // Opens the word at once, so that "" gives an empty word instead of none.
        AddBytes("");
        // The fault is tested on each pass because a refused "$" or backquote leaves FAt where it
        // is.
        for (++FAt; Fault().empty();) {
            if (FAt == FLine.size())
                return Fail("an unterminated double quote");
            const char c = FLine[FAt];
            if (c == '"') {
                ++FAt;
                return;
            }
            if (c == '\\') {
                if (FAt + 1 == FLine.size())
                    return Fail("a line continuation");
                const char next = FLine[FAt + 1];
                // \$ becomes $, while \n keeps both its bytes.
                AddBytes(IsEscapableInDoubleQuotes(next) ? FLine.substr(FAt + 1, 1) : FLine.substr(FAt, 2));
                FAt += 2;
            } else if (c == '$') {
                ReadParameter(true);
            } else if (c == '`') {
                Fail("a backquote");
            } else {
                AddBytes(FLine.substr(FAt, 1));
                ++FAt;
            }
        }
    }

    // $NAME or ${NAME}; anything else after a "$" is refused, a literal "$" too.
    void ReadParameter(bool quoted)
    {
        // For "${HOME}" at 0, start is 2, end is 6 and FAt becomes 7.
        size_t start = FAt + 1;
        const bool braced = start < FLine.size() && FLine[start] == '{';
        if (braced)
            ++start;
        size_t end = start;
        if (end < FLine.size() && IsNameStart(FLine[end]))
            while (end < FLine.size() && IsNameChar(FLine[end]))
                ++end;
        // A name cannot start with a digit or a sign, so "$1", "$?" and "$$" end here.
        if (end == start)
            return Fail("a \"$\" that starts no plain parameter");
        // Forms such as "${A:-b}" fail here, because the name is not followed directly by "}".
        if (braced && (end == FLine.size() || FLine[end] != '}'))
            return Fail("a \"${\" that is no plain parameter");
        FInWord = true;
        // The quoting is kept because a shell splits the value of an unquoted parameter into
        // words, but not that of a quoted one.
        FWord.push_back(Parameter(FLine.substr(start, end - start), quoted));
        FAt = braced ? end + 1 : end;
    }

    std::string_view FLine;
    size_t FAt = 0;
    // True from a word's first byte, quote or parameter until EndWord, even when the quotes hold
    // nothing.
    bool FInWord = false;
    std::vector<TWordPiece> FWord;
    TShellLine FResult;
};

} // namespace

TShellLine SplitShellLine(std::string_view line)
{
    // The tokens hold copies of the text, so line has to stay valid only during this call.
    return TSplitter(line).Split();
}

TShellToken ShellWord(std::vector<TWordPiece> pieces)
{
    // Empty byte pieces stand only for quotes that made an empty word.
    std::vector<TWordPiece> kept;
    // Brings pieces to one form: bytes "a", "" and "b" become the single piece "ab", while
    // parameters are never merged.
    for (TWordPiece &piece : pieces) {
        if (!piece.Parameter && piece.Text.empty())
            continue;
        if (!piece.Parameter && !kept.empty() && !kept.back().Parameter)
            kept.back().Text += piece.Text;
        else
            kept.push_back(std::move(piece));
    }
    return {false, {}, std::move(kept)};
}

TShellToken ShellWord(std::string_view bytes)
{
    return ShellWord(std::vector<TWordPiece>{Bytes(bytes)});
}

TShellToken ShellOperator(std::string_view text)
{
    return {true, std::string(text), {}};
}

TWordPiece Bytes(std::string_view bytes)
{
    // Bytes do not record whether they were quoted, so 'a' and a give equal pieces.
    return {false, false, std::string(bytes)};
}

TWordPiece Parameter(std::string_view name, bool quoted)
{
    return {true, quoted, std::string(name)};
}
