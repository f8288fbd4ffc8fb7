/*
 * Checks SplitShellLine from both sides. Accepted lines must give an empty Fault and exactly the
 * expected tokens, built with the header's helpers. Their defaulted equality also compares how a
 * word falls into pieces and whether a parameter is quoted. Refused lines need only a non-empty
 * Fault.
 */
#include "TShellWords.h"

#include <gtest/gtest.h>

namespace {

using TTokens = std::vector<TShellToken>;

// The splitter is the oracle of the script's fuzz target: a wrong split
// there would let an injection pass.
TEST(ShellWords, SplitsAsTheShellReads)
{
    // Inside double quotes a backslash goes only before a character it escapes: \" gives a quote,
    // but \x keeps both bytes. An empty pair of quotes is still a word. A # starts a comment only
    // at the start of a word, so a#b stays whole and the open quote after "# d" is no fault.
    const struct {
        const char *Line;
        TTokens Tokens;
    } cases[] = {
        {"echo \"a \\\" \\$ \\\\ \\x\" 'b\\' c",
         {ShellWord("echo"), ShellWord("a \" $ \\ \\x"), ShellWord("b\\"), ShellWord("c")}},
        {"MYIP=$local", {ShellWord({Bytes("MYIP="), Parameter("local", false)})}},
        {"if [ -f $ANSWER ] ; then",
         {ShellWord("if"), ShellWord("["), ShellWord("-f"), ShellWord({Parameter("ANSWER", false)}), ShellWord("]"),
          ShellOperator(";"), ShellWord("then")}},
        {"(echo \"GET /u?ip=${MYIP}_v4&x=$MYIP HTTP/1.1\"",
         {ShellOperator("("), ShellWord("echo"),
          ShellWord({Bytes("GET /u?ip="), Parameter("MYIP", true), Bytes("_v4&x="), Parameter("MYIP", true),
                     Bytes(" HTTP/1.1")})}},
        {" echo \"\" ) | nc 'h' \"80\" >> $ANSWER",
         {ShellWord("echo"), ShellWord(""), ShellOperator(")"), ShellOperator("|"), ShellWord("nc"), ShellWord("h"),
          ShellWord("80"), ShellOperator(">>"), ShellWord({Parameter("ANSWER", false)})}},
        {"a;b&&c # d \"", {ShellWord("a"), ShellOperator(";"), ShellWord("b"), ShellOperator("&&"), ShellWord("c")}},
        {"a#b", {ShellWord("a#b")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const TShellLine split = SplitShellLine(c.Line);
        EXPECT_EQ(split.Fault, "");
        EXPECT_EQ(split.Tokens, c.Tokens);
    }
}

TEST(ShellWords, RefusesWhatCouldRunACommand)
{
    // Single-quoted and double-quoted forms stand beside bare ones because double quotes do not
    // stop substitution.
    for (const char *line : {"echo $(id)", "echo \"$(id)\"", "echo `id`", "echo \"`id`\"", "echo $1", "echo \"$$\"",
                             "echo ${x:-y}", "echo \"${x\"", "echo $", "echo \"a", "echo 'a", "echo a\\", "echo *",
                             "echo a?b", "echo ~/x", "echo [ab]", "echo a[b"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(SplitShellLine(line).Fault, "");
    }
}

} // namespace
