#include "TestFiles.h"
#include "u_BwException.h"
#include "u_BwFileReader.h"

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> LinesOf(const std::string &bytes)
{
    TScratchDir dir;
    TBwFileReader reader(dir.Write("in.txt", bytes));
    std::vector<std::string> lines;
    std::string line;
    while (ReadLine(reader, line))
        lines.push_back(line);
    return lines;
}

using TLines = std::vector<std::string>;

TEST(ReadLine, SplitsAtLineFeedsAndDropsCarriageReturns)
{
    EXPECT_EQ(LinesOf(""), TLines{});
    EXPECT_EQ(LinesOf("\n"), TLines{""});
    EXPECT_EQ(LinesOf("a\nb\n"), (TLines{"a", "b"}));
    EXPECT_EQ(LinesOf("a\r\nb"), (TLines{"a", "b"}));
    EXPECT_EQ(LinesOf("a\n\nb\n\n"), (TLines{"a", "", "b", ""}));
    EXPECT_EQ(LinesOf("x\ry\r\nz\n"), (TLines{"xy", "z"}));
    EXPECT_EQ(LinesOf(std::string("n\0ul\n\xE4\n", 7)), (TLines{std::string("n\0ul", 4), "\xE4"}));
}

TEST(ReadLine, AFileWithoutLineFeedsEndsLinesAtCarriageReturns)
{
    EXPECT_EQ(LinesOf("A='1'\rB='2'\r"), (TLines{"A='1'", "B='2'"}));
    EXPECT_EQ(LinesOf("a\r\rb"), (TLines{"a", "", "b"}));
    EXPECT_EQ(LinesOf("one line"), TLines{"one line"});
}

TEST(ReadLine, ReadsLinesOfMegabytes)
{
    const std::string big(3 << 20, 'x');
    EXPECT_EQ(LinesOf(big + "\nend"), (TLines{big, "end"}));
}

// Each would block the open or the read, or never end.
TEST(FileReader, RefusesWhatIsNoRegularFile)
{
    TScratchDir dir;
    const std::string fifo = dir.Path("fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string endless = dir.Path("zero.txt");
    ASSERT_EQ(symlink("/dev/zero", endless.c_str()), 0);
    for (const std::string &path : {fifo, endless, dir.Path(""), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        try {
            TBwFileReader reader(path);
            ADD_FAILURE() << "not refused";
        } catch (const ENotRegularFile &e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path + ": it is not a regular file.");
        }
    }
}

TEST(FileReader, ReportsFilesItCannotOpen)
{
    TScratchDir dir;
    const std::string missing = dir.Path("missing.txt");
    // The system's reason follows the message.
    const auto messageOf = [](const std::string &path) {
        try {
            TBwFileReader reader(path);
        } catch (const EFOpenError &e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf(missing), "Cannot open file " + missing + ": No such file or directory");
    const std::string locked = dir.Write("locked.txt", "A='1'\n");
    QFile::setPermissions(QString::fromStdString(locked), QFileDevice::WriteOwner);
    TUnprivileged nobody;
    EXPECT_EQ(messageOf(locked), "Cannot open file " + locked + ": Permission denied");
}

// The bytes are refused by their size before a byte is read (the file is
// sparse, so only a read would cost), the lines as soon as they pass the limit.
TEST(FileReader, RefusesFilesBeyondItsLimits)
{
    TScratchDir dir;
    const std::string large = dir.Path("large.txt");
    {
        QFile file(QtPath(large));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(static_cast<qint64>(MaxFileBytes) + 1));
    }
    const std::string atLimit(MaxFileLines, '\n');
    const struct {
        std::string Path;
        const char *Message;
    } refused[] = {
        {large, ": it holds more than 1 GiB (1,073,741,824 bytes), the most that Kalmora opens."},
        {dir.Write("lines.txt", atLimit + "\n"), ": it holds more than 20,000,000 lines, the most that Kalmora opens."},
        {dir.Write("unended.txt", atLimit + "last"),
         ": it holds more than 20,000,000 lines, the most that Kalmora opens."},
        {dir.Write("returns.txt", std::string(MaxFileLines + 1, '\r')),
         ": it holds more than 20,000,000 lines, the most that Kalmora opens."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Path);
        try {
            TBwFileReader reader(c.Path);
            ADD_FAILURE() << "not refused";
        } catch (const EFileTooLarge &e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + c.Path + c.Message);
        }
    }
    const TBwFileReader full(dir.Write("full.txt", atLimit));
    EXPECT_EQ(full.Lines(), MaxFileLines);
    EXPECT_EQ(TBwFileReader(dir.Write("few.txt", "a\nb")).Lines(), 2u);
    EXPECT_EQ(TBwFileReader(dir.Write("none.txt", "")).Lines(), 0u);
}

} // namespace
