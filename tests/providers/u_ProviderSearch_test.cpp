#include "TestFiles.h"
#include "u_ProviderSearch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Q(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

TEST(FindProviderFile, TakesTheFirstOfItsThreePlaces)
{
    TScratchDir dir;
    const std::string program = dir.Path("opt/kalmora/bin");
    const std::string current = dir.Path("work");
    for (const std::string &folder : {program, current, dir.Path("opt/kalmora/opt/etc")})
        ASSERT_TRUE(QDir().mkpath(Q(folder)));
    EXPECT_EQ(FindProviderFile(Q(program), Q(current)), QString());
    const std::string installed = dir.Write("opt/kalmora/opt/etc/dyndns.conf", "");
    EXPECT_EQ(FindProviderFile(Q(program), Q(current)), Q(installed));
    const std::string beside = dir.Write("opt/kalmora/bin/dyndns.conf", "");
    EXPECT_EQ(FindProviderFile(Q(program), Q(current)), Q(beside));
    const std::string here = dir.Write("work/dyndns.conf", "");
    EXPECT_EQ(FindProviderFile(Q(program), Q(current)), Q(here));
    // A folder of that name is no file.
    ASSERT_TRUE(QDir().mkpath(Q(dir.Path("other/dyndns.conf"))));
    EXPECT_EQ(FindProviderFile(Q(program), Q(dir.Path("other"))), Q(beside));
}

} // namespace
