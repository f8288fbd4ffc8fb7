#include "TestFiles.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(WriteLine, EndsLinesWithTheStreamsLineEnd)
{
    TScratchDir dir;
    const std::string path = dir.Path("out.txt");
    {
        TBwFileWriter writer(path);
        EXPECT_EQ(WriteLine(writer, "a"), 3);
        EXPECT_EQ(WriteString(writer, "b"), 1);
        writer.SetLineEnd("\n");
        EXPECT_EQ(WriteLineFmt(writer, "%s=%d", {"c", 4}), 4);
        writer.Commit();
    }
    EXPECT_EQ(ReadBytes(path), "a\r\nbc=4\n");
}

} // namespace
