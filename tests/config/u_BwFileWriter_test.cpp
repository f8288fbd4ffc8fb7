#include "TestFiles.h"
#include "u_BwException.h"
#include "u_BwFileWriter.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void Save(const std::string &path, const std::string &bytes,
          TBwFileWriter::TAccess access = TBwFileWriter::TAccess::KeepExisting)
{
    TBwFileWriter writer(path, access);
    writer.Write(bytes);
    writer.Commit();
}

TEST(FileWriter, ReplacesTheFileAndKeepsItsPermissions)
{
    TScratchDir dir;
    const std::string path = dir.Write("a.txt", "old contents\n");
    QFile::setPermissions(QtPath(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    Save(path, "new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(QFileInfo(QtPath(path)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                  | QFileDevice::ReadGroup);
    EXPECT_EQ(QDir(QtPath(dir.Path(""))).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

TEST(FileWriter, WithoutCommitTheOriginalStays)
{
    TScratchDir dir;
    const std::string path = dir.Write("a.txt", "original\n");
    {
        TBwFileWriter writer(path);
        writer.Write(std::string(3 << 20, 'x')); // more than the buffer holds
    }
    EXPECT_EQ(ReadBytes(path), "original\n");
    EXPECT_EQ(QDir(QtPath(dir.Path(""))).entryList(QDir::Files).size(), 1);
}

TEST(FileWriter, FollowsSymbolicLinks)
{
    TScratchDir dir;
    const std::string target = dir.Write("target.txt", "old\n");
    const std::string link = dir.Path("link.txt");
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
    Save(link, "new\n");
    EXPECT_TRUE(QFileInfo(QtPath(link)).isSymLink());
    EXPECT_EQ(ReadBytes(target), "new\n");
}

TEST(FileWriter, NamesTheFileItCannotCreate)
{
    TScratchDir dir;
    const std::string path = dir.Path("no-such-folder/a.txt");
    try {
        TBwFileWriter writer(path);
        FAIL();
    } catch (const EFCreateError &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
    EXPECT_THROW(TBwFileWriter writer(dir.Path("")), EFCreateError); // a folder
}

TEST(FileWriter, AFailedWriteIsAnError)
{
    // /dev/full takes the open but refuses every byte.
    TBwFileWriter writer("/dev/full");
    writer.Write("some bytes");
    try {
        writer.Commit();
        FAIL();
    } catch (const EWriteError &e) {
        EXPECT_STREQ(e.what(), "Cannot write file /dev/full");
    }
}

TEST(FileWriter, WritesInPlaceWhereTheFolderTakesNoNewFile)
{
    TScratchDir dir;
    const std::string folder = dir.Path("locked");
    ASSERT_TRUE(QDir().mkdir(QtPath(folder)));
    const std::string path = folder + "/a.txt";
    WriteBytes(path, "old\n");
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    // As root, hand both to "nobody" so that the folder, not the owner, forces the in-place write.
    if (RunningAsRoot()) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534) | chown(folder.c_str(), 65534, 65534), 0);
    }
    {
        TUnprivileged nobody;
        Save(path, "new\n");
        EXPECT_THROW(TBwFileWriter writer(folder + "/other.txt"), EFCreateError);
    }
    EXPECT_EQ(ReadBytes(path), "new\n");
}

TEST(FileWriter, ARefusedFileStaysAsItWas)
{
    TScratchDir dir;
    const std::string path = dir.Write("readonly.txt", "old\n");
    chmod(path.c_str(), 0444);
    chmod(dir.Path("").c_str(), 0555);
    {
        TUnprivileged nobody;
        EXPECT_THROW(Save(path, "new\n"), EFCreateError);
    }
    chmod(dir.Path("").c_str(), 0777);
    EXPECT_EQ(ReadBytes(path), "old\n");
}

TEST(FileWriter, AnotherUsersFileKeepsItsOwner)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can save another user's file";
    TScratchDir dir;
    const std::string path = dir.Write("users.txt", "old\n");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    Save(path, "new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(QFileInfo(QtPath(path)).ownerId(), 65534u);
}

TEST(FileWriter, OwnerOnlyAccessAlsoWhenReplacing)
{
    TScratchDir dir;
    const std::string path = dir.Write("script", "old\n");
    chmod(path.c_str(), 0644);
    Save(path, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    const std::string fresh = dir.Path("fresh");
    Save(fresh, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

} // namespace
