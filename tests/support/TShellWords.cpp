#include "TShellWords.h"

namespace {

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
    explicit TSplitter(std::string_view line) : Line(line) {}

    TShellLine Split()
    {
        while (Fault().empty() && At < Line.size()) {
            const char c = Line[At];
            if (IsBlank(c)) {
                EndWord();
                ++At;
            } else if (c == '#' && !InWord) {
                break; // a comment to the end of the line
            } else if (IsOperatorChar(c)) {
                EndWord();
                ReadOperator();
            } else {
                ReadWordPart();
            }
        }
        EndWord();
        return Result;
    }

private:
    const std::string &Fault() const { return Result.Fault; }
    void Fail(const std::string &why)
    {
        if (Result.Fault.empty())
            Result.Fault = why + " at byte " + std::to_string(At);
    }

    void AddBytes(std::string_view bytes)
    {
        InWord = true;
        if (Word.empty() || Word.back().Parameter)
            Word.push_back(Bytes(""));
        Word.back().Text += bytes;
    }

    void EndWord()
    {
        if (!InWord)
            return;
        Result.Tokens.push_back(ShellWord(std::move(Word)));
        Word.clear();
        InWord = false;
    }

    // Parentheses stand alone; the others make the shell's operators of two
    // characters (";;", "||", "&&", ">>", ">&", ...).
    void ReadOperator()
    {
        const auto single = [](char c) { return c == '(' || c == ')'; };
        size_t end = At + 1;
        if (!single(Line[At]) && end < Line.size() && IsOperatorChar(Line[end]) && !single(Line[end]))
            ++end;
        Result.Tokens.push_back(ShellOperator(Line.substr(At, end - At)));
        At = end;
    }

    void ReadWordPart()
    {
        const char c = Line[At];
        switch (c) {
        case '\'':
            ReadSingleQuoted();
            return;
        case '"':
            ReadDoubleQuoted();
            return;
        case '\\':
            if (At + 1 == Line.size())
                return Fail("a line continuation");
            AddBytes(Line.substr(At + 1, 1));
            At += 2;
            return;
        case '$':
            return ReadParameter(false);
        case '`':
            return Fail("a backquote");
        case '*':
        case '?':
            return Fail("an unquoted glob character");
        case '~':
            if (!InWord)
                return Fail("a tilde expansion");
            break;
        case '[':
            // "[" alone is the test command; anywhere else it opens a glob.
            if (InWord || (At + 1 < Line.size() && !IsBlank(Line[At + 1])))
                return Fail("an unquoted glob character");
            break;
        default:
            break;
        }
        AddBytes(Line.substr(At, 1));
        ++At;
    }

    void ReadSingleQuoted()
    {
        const size_t end = Line.find('\'', At + 1);
        if (end == std::string_view::npos)
            return Fail("an unterminated single quote");
        AddBytes(Line.substr(At + 1, end - At - 1));
        At = end + 1;
    }

    void ReadDoubleQuoted()
    {
        AddBytes("");
        for (++At; Fault().empty(); ) {
            if (At == Line.size())
                return Fail("an unterminated double quote");
            const char c = Line[At];
            if (c == '"') {
                ++At;
                return;
            }
            if (c == '\\') {
                if (At + 1 == Line.size())
                    return Fail("a line continuation");
                const char next = Line[At + 1];
                AddBytes(IsEscapableInDoubleQuotes(next) ? Line.substr(At + 1, 1) : Line.substr(At, 2));
                At += 2;
            } else if (c == '$') {
                ReadParameter(true);
            } else if (c == '`') {
                Fail("a backquote");
            } else {
                AddBytes(Line.substr(At, 1));
                ++At;
            }
        }
    }

    // $NAME or ${NAME}; anything else after a "$" is refused, a literal "$" too.
    void ReadParameter(bool quoted)
    {
        size_t start = At + 1;
        const bool braced = start < Line.size() && Line[start] == '{';
        if (braced)
            ++start;
        size_t end = start;
        if (end < Line.size() && IsNameStart(Line[end]))
            while (end < Line.size() && IsNameChar(Line[end]))
                ++end;
        if (end == start)
            return Fail("a \"$\" that starts no plain parameter");
        if (braced && (end == Line.size() || Line[end] != '}'))
            return Fail("a \"${\" that is no plain parameter");
        InWord = true;
        Word.push_back(Parameter(Line.substr(start, end - start), quoted));
        At = braced ? end + 1 : end;
    }

    std::string_view Line;
    size_t At = 0;
    bool InWord = false;
    std::vector<TWordPiece> Word;
    TShellLine Result;
};

} // namespace

TShellLine SplitShellLine(std::string_view line)
{
    return TSplitter(line).Split();
}

TShellToken ShellWord(std::vector<TWordPiece> pieces)
{
    // Empty byte pieces stand only for quotes that made an empty word.
    std::vector<TWordPiece> kept;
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
    return {false, false, std::string(bytes)};
}

TWordPiece Parameter(std::string_view name, bool quoted)
{
    return {true, quoted, std::string(name)};
}
