#include "TestFiles.h"
#include "u_ProviderSearch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FindProviderFile, TakesTheFirstOfItsThreePlaces)
{
    TScratchDir dir;
    const std::string program = dir.Path("opt/kalmora/bin");
    const std::string current = dir.Path("work");
    for (const std::string &folder : {program, current, dir.Path("opt/kalmora/opt/etc")})
        ASSERT_TRUE(QDir().mkpath(QtPath(folder)));
    EXPECT_EQ(FindProviderFile(QtPath(program), QtPath(current)), QString());
    const std::string installed = dir.Write("opt/kalmora/opt/etc/dyndns.conf", "");
    EXPECT_EQ(FindProviderFile(QtPath(program), QtPath(current)), QtPath(installed));
    const std::string beside = dir.Write("opt/kalmora/bin/dyndns.conf", "");
    EXPECT_EQ(FindProviderFile(QtPath(program), QtPath(current)), QtPath(beside));
    const std::string here = dir.Write("work/dyndns.conf", "");
    EXPECT_EQ(FindProviderFile(QtPath(program), QtPath(current)), QtPath(here));
    // A folder of that name is no file.
    ASSERT_TRUE(QDir().mkpath(QtPath(dir.Path("other/dyndns.conf"))));
    EXPECT_EQ(FindProviderFile(QtPath(program), QtPath(dir.Path("other"))), QtPath(beside));
}

} // namespace
