#include "BoundedRun.h"
#include "FaultInjection.h"
#include "RowNames.h"
#include "TTmpfsMount.h"
#include "TestFiles.h"
#include "u_BwException.h"
#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"
#include "u_NorrikConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <ostream>
#include <poll.h>
#include <random>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

void Save(const std::string &path, const std::string &bytes,
          TBwFileWriter::TAccess access = TBwFileWriter::TAccess::KeepExisting)
{
    TBwFileWriter writer(path, access);
    writer.Write(bytes);
    writer.Commit();
}

struct stat StatOf(const std::string &path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    return info;
}

QStringList FilesIn(const std::string &folder)
{
    return QDir(QtPath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

std::string Attribute(const std::string &path, const char *name)
{
    std::string value(256, '\0');
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0)
        return "<none>";
    value.resize(static_cast<size_t>(size));
    return value;
}

// An entry of a POSIX access list in the kernel's own form.
struct TAclEntry {
    enum : uint16_t { Owner = 0x01, User = 0x02, Group = 0x04, NamedGroup = 0x08, Mask = 0x10, Other = 0x20 };
    uint16_t Tag;
    uint16_t Permissions;
    uint32_t Id = ~0u;
};

std::string AccessList(std::initializer_list<TAclEntry> entries)
{
    const uint32_t version = 2;
    std::string list(reinterpret_cast<const char *>(&version), sizeof version);
    for (const TAclEntry &entry : entries)
        list.append(reinterpret_cast<const char *>(&entry), sizeof entry);
    return list;
}

// The owner may read and write, user 4242 may read, the group may read, nobody else anything.
std::string AccessList()
{
    return AccessList({{TAclEntry::Owner, 6},
                       {TAclEntry::User, 4, 4242},
                       {TAclEntry::Group, 4},
                       {TAclEntry::Mask, 4},
                       {TAclEntry::Other, 0}});
}

struct TProbeRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the probe, under the tracer's command when one is given. The sanitizers'
// leak check cannot run under ptrace, and a preloaded library comes before
// their runtime.
TProbeRun RunProbe(const TScratchDir &scratch, const std::vector<std::string> &arguments,
                   const std::vector<std::string> &environment = {}, const std::vector<std::string> &tracer = {})
{
    std::vector<std::string> command = tracer;
    command.push_back(KALMORA_FILE_WRITER_PROBE);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = {"PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    const std::string out = scratch.Path("probe.out");
    const std::string err = scratch.Path("probe.err");
    const TRunOutcome outcome =
        RunWithin(std::chrono::seconds(60), command.front(),
                  std::vector<std::string>(command.begin() + 1, command.end()), variables, out, err);
    return {outcome.Finished ? outcome.ExitStatus : -1, ReadBytes(out), ReadBytes(err)};
}

// The lines of text, each without its LF.
std::vector<std::string> LinesOf(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// For a trace: the enum prints as a number.
const char *AccessName(TBwFileWriter::TAccess access)
{
    return access == TBwFileWriter::TAccess::KeepExisting ? "KeepExisting" : "OwnerOnlyExecutable";
}

TEST(FileWriter, ReplacesTheFileAndKeepsItsPermissions)
{
    TScratchDir dir;
    const std::string path = dir.Write("a.txt", "old contents\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const ino_t before = StatOf(path).st_ino;
    Save(path, "new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
    EXPECT_NE(StatOf(path).st_ino, before); // replaced, not overwritten
    EXPECT_EQ(FilesIn(dir.Path("")), QStringList{QStringLiteral("a.txt")});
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
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 1);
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

constexpr uid_t Nobody = 65534;

// Reading and saving through a link follow it only where the kernel's
// protected_symlinks rule would: another user's link in a sticky folder that
// everyone may write to is not followed, unless that user owns the folder as
// well. Root, moreover, follows another user's link only to a file or folder
// that user owns too, as sudoedit does: the link cannot make root read or
// write what its owner could not. Both rules hold for a link to a folder on
// the way as for the file, and for each link of a chain.
enum class TLinkRule { Followed, Kernel, Owner };
struct TLinkCase {
    const char *Name;
    mode_t FolderMode;
    uid_t FolderOwner;
    bool LinkOfNobody;
    bool ToFolder;       // the link stands for the file's folder, not for the file
    bool TargetOfNobody; // the file, or the folder, it leads to
    bool Chain;          // it leads to a second link of nobody's, which leads on
    TLinkRule Rule;
};
const TLinkCase LinkCases[] = {
    {"nobody's link in root's sticky folder", 01777, 0, true, false, true, false, TLinkRule::Kernel},
    {"nobody's link to nobody's file in nobody's sticky folder", 01777, Nobody, true, false, true, false,
     TLinkRule::Followed},
    {"nobody's link to root's file in nobody's sticky folder", 01777, Nobody, true, false, false, false,
     TLinkRule::Owner},
    {"nobody's link to nobody's file in a folder that is not sticky", 0777, 0, true, false, true, false,
     TLinkRule::Followed},
    {"nobody's link to root's file in a folder that is not sticky", 0777, 0, true, false, false, false,
     TLinkRule::Owner},
    {"root's own link to root's file in a sticky folder", 01777, 0, false, false, false, false, TLinkRule::Followed},
    {"nobody's link to a folder in root's sticky folder", 01777, 0, true, true, true, false, TLinkRule::Kernel},
    {"nobody's link to nobody's folder in a folder that is not sticky", 0777, 0, true, true, true, false,
     TLinkRule::Followed},
    {"nobody's link to root's folder in a folder that is not sticky", 0777, 0, true, true, false, false,
     TLinkRule::Owner},
    {"nobody's links, one to the next, to root's file", 0777, 0, true, false, false, true, TLinkRule::Owner},
    {"nobody's links, one to the next, to nobody's file", 0777, 0, true, false, true, true, TLinkRule::Followed},
};
void PrintTo(const TLinkCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterLinks : public ::testing::TestWithParam<TLinkCase> {};

TEST_P(FileWriterLinks, FollowsALinkOnlyWhereTheRulesWould)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to place links as the user nobody";
    const TLinkCase &c = GetParam();
    TScratchDir dir;
    const std::string real = dir.Path("real");
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    const std::string target = real + "/dyndns.txt";
    WriteBytes(target, "old\n");
    const std::string reached = c.ToFolder ? real : target;
    if (c.TargetOfNobody) {
        ASSERT_EQ(chown(reached.c_str(), Nobody, Nobody), 0);
    }
    const std::string shared = dir.Path("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chown(shared.c_str(), c.FolderOwner, 0) | chmod(shared.c_str(), c.FolderMode), 0);
    const std::string link = shared + (c.ToFolder ? "/folder" : "/dyndns.txt");
    const std::string path = c.ToFolder ? link + "/dyndns.txt" : link;
    // The link that the owner rule names is the last of the chain, which leads to the file itself.
    const std::string next = dir.Path("next");
    const auto plant = [&] {
        if ((c.Chain && symlink(reached.c_str(), next.c_str()) != 0)
            || symlink((c.Chain ? next : reached).c_str(), link.c_str()) != 0)
            throw std::runtime_error("no link");
    };
    ASSERT_TRUE(c.LinkOfNobody ? RunAsNobody(plant) : (plant(), true));
    if (c.Rule == TLinkRule::Followed) {
        EXPECT_EQ(TBwFileReader(path).Remaining(), "old\n");
        EXPECT_NO_THROW(Save(path, "new\n"));
        EXPECT_EQ(ReadBytes(target), "new\n");
        return;
    }
    const std::string why =
        c.Rule == TLinkRule::Kernel
            ? ": the symbolic link " + link + " belongs to user nobody and lies in " + shared
                  + ", a folder that everyone may write to, so it is not followed. Give the name of the file it "
                    "points to, or remove the link."
            : ": the symbolic link " + (c.Chain ? next : link) + " belongs to user nobody, but " + reached
                  + ", where it leads, belongs to user root. As root, Kalmora follows another user's link only to "
                    "a file or folder of that user's. Give the name of the file it points to, or remove the link.";
    try {
        TBwFileReader reader(path);
        ADD_FAILURE() << "followed to read";
    } catch (const EStreamError &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path + why);
    }
    try {
        Save(path, "new\n");
        ADD_FAILURE() << "followed to write";
    } catch (const EWriteRefused &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + path + why);
    }
    EXPECT_EQ(ReadBytes(target), "old\n");
    EXPECT_TRUE(QFileInfo(QtPath(link)).isSymLink());
}

// As root, another user's link to nothing is not followed to make a file
// there: that user could not have made it.
TEST(FileWriter, AnotherUsersLinkToNothingMakesNoFileForRoot)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to place a link as the user nobody";
    TScratchDir dir;
    const std::string roots = dir.Path("roots");
    ASSERT_EQ(mkdir(roots.c_str(), 0755), 0);
    const std::string missing = roots + "/made";
    const std::string link = dir.Path("dyndns.txt");
    ASSERT_TRUE(RunAsNobody([&] {
        if (symlink(missing.c_str(), link.c_str()) != 0)
            throw std::runtime_error("no link");
    }));
    for (const auto access : {TBwFileWriter::TAccess::KeepExisting, TBwFileWriter::TAccess::OwnerOnlyExecutable}) {
        SCOPED_TRACE(AccessName(access));
        EXPECT_THROW(Save(link, "new\n", access), EWriteRefused);
    }
    try {
        Save(link, "new\n");
    } catch (const EWriteRefused &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + link + ": the symbolic link " + link
                                             + " belongs to user nobody and leads to " + missing
                                             + ", which does not exist. As root, Kalmora follows another user's "
                                               "link only to a file or folder of that user's. Give the name of the "
                                               "file it points to, or remove the link.");
    }
    EXPECT_TRUE(FilesIn(roots).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterLinks, ::testing::ValuesIn(LinkCases), TRowNames());

// The script is always a new file of whoever writes it: root's script over
// nobody's old one is root's, not nobody's, who would read every password.
TEST(FileWriter, AScriptBelongsToItsWriter)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to have a file of another user in a folder of one's own";
    TScratchDir dir;
    const std::string own = dir.Path("own");
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    const std::string path = own + "/ip-up.dyndns";
    WriteBytes(path, "old\n");
    ASSERT_EQ(chown(path.c_str(), Nobody, Nobody) | chmod(path.c_str(), 0666), 0);
    Save(path, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
    const struct stat after = StatOf(path);
    EXPECT_EQ(ReadBytes(path), "#!/bin/sh\n");
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0700u);
}

// What another user may have put where root writes the script, in a folder
// that everyone may write to: the script goes into none of it. A link there
// is refused also where the kernel's rule would follow it.
struct TPlantCase {
    const char *Name;
    std::function<void(const std::string &script, const std::string &rootsFile)> Plant;
    bool AsNobody;
    mode_t FolderMode;
    std::string Reason;
};
const TPlantCase PlantCases[] = {
    {"a file of nobody's", [](const std::string &script, const std::string &) { WriteBytes(script, "planted\n"); },
     true, 01777, ": it belongs to user nobody, and other users may change its folder "},
    {"nobody's link to a file of root's",
     [](const std::string &script, const std::string &rootsFile) {
         if (symlink(rootsFile.c_str(), script.c_str()) != 0)
             throw std::runtime_error("no link");
     },
     true, 0777, ": the symbolic link "},
    {"a second name of a file of root's",
     [](const std::string &script, const std::string &rootsFile) {
         if (link(rootsFile.c_str(), script.c_str()) != 0)
             throw std::runtime_error("no link");
     },
     false, 01777, ": it has other names (hard links), and other users may change its folder "},
};
void PrintTo(const TPlantCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterPlanted : public ::testing::TestWithParam<TPlantCase> {};

TEST_P(FileWriterPlanted, AScriptRefusesWhatAnotherUserMayHavePlanted)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to place files as the user nobody";
    const TPlantCase &c = GetParam();
    TScratchDir dir;
    const std::string rootsFile = dir.Write("roots.txt", "root's\n");
    const std::string shared = dir.Path("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700) | chmod(shared.c_str(), c.FolderMode), 0);
    const std::string script = shared + "/ip-up.dyndns";
    const auto plant = [&] { c.Plant(script, rootsFile); };
    ASSERT_TRUE(c.AsNobody ? RunAsNobody(plant) : (plant(), true));
    struct stat before {};
    ASSERT_EQ(lstat(script.c_str(), &before), 0);
    try {
        Save(script, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
        ADD_FAILURE() << "written";
    } catch (const EWriteRefused &e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("Cannot write file " + script + c.Reason)) << message;
        EXPECT_TRUE(message.ends_with("only you can change.")) << message;
    }
    struct stat after {};
    ASSERT_EQ(lstat(script.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(ReadBytes(rootsFile), "root's\n");
    EXPECT_EQ(FilesIn(shared).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterPlanted, ::testing::ValuesIn(PlantCases), TRowNames());

// What took the name while the new file was written is left as it is: the
// writer replaces only what it found, and leaves nothing of its own behind.
struct TMeanwhileCase {
    const char *Name;
    bool Existed;
    std::function<void(const std::string &path, const TScratchDir &dir)> Meanwhile;
};
const TMeanwhileCase MeanwhileCases[] = {
    {"another file took its name", true,
     [](const std::string &path, const TScratchDir &dir) {
         ASSERT_EQ(rename(dir.Write("theirs", "theirs\n").c_str(), path.c_str()), 0);
     }},
    {"it was removed", true, [](const std::string &path, const TScratchDir &) { ASSERT_EQ(unlink(path.c_str()), 0); }},
    {"a link took its name", true,
     [](const std::string &path, const TScratchDir &dir) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         ASSERT_EQ(symlink(dir.Write("theirs", "theirs\n").c_str(), path.c_str()), 0);
     }},
    {"a file came where there was none", false,
     [](const std::string &path, const TScratchDir &) { WriteBytes(path, "theirs\n"); }},
};
void PrintTo(const TMeanwhileCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterMeanwhile : public ::testing::TestWithParam<TMeanwhileCase> {};

TEST_P(FileWriterMeanwhile, ReplacesOnlyWhatItFound)
{
    const TMeanwhileCase &c = GetParam();
    for (const auto access : {TBwFileWriter::TAccess::KeepExisting, TBwFileWriter::TAccess::OwnerOnlyExecutable}) {
        SCOPED_TRACE(AccessName(access));
        TScratchDir dir;
        const std::string folder = dir.Path("own");
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        const std::string path = folder + "/dyndns.txt";
        if (c.Existed)
            WriteBytes(path, "old\n");
        struct stat before {};
        bool named = false;
        {
            TBwFileWriter writer(path, access);
            writer.Write("new\n");
            c.Meanwhile(path, dir);
            named = lstat(path.c_str(), &before) == 0;
            EXPECT_THROW(writer.Commit(), EChangedOnDisk);
        }
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after) == 0, named);
        if (named) {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(ReadBytes(path), "theirs\n");
        }
        EXPECT_EQ(FilesIn(folder).size(), named ? 1 : 0) << FilesIn(folder).join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterMeanwhile, ::testing::ValuesIn(MeanwhileCases), TRowNames());

// The user nobody, swapping two names in a folder of theirs as fast as it can
// (renameat2 with RENAME_EXCHANGE) from its making to its end, in a process
// of its own.
class TExchangeLoop {
public:
    TExchangeLoop(const std::string &one, const std::string &other)
    {
        int told[2];
        if (pipe(told) != 0)
            return;
        const pid_t parent = getpid();
        FChild = fork();
        if (FChild == 0) {
            close(told[0]);
            // Set after the new ids, which clear it: a test run that is killed ends the loop too.
            if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0
                || setresuid(Nobody, Nobody, Nobody) != 0 || prctl(PR_SET_PDEATHSIG, SIGKILL) != 0
                || getppid() != parent)
                _exit(2);
            for (bool swapped = false;;) {
                if (renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0 && !swapped)
                    swapped = write(told[1], "x", 1) == 1;
            }
        }
        close(told[1]);
        pollfd first{.fd = told[0], .events = POLLIN, .revents = 0};
        char byte = 0;
        FRunning = FChild > 0 && poll(&first, 1, 10000) == 1 && read(told[0], &byte, 1) == 1;
        close(told[0]);
    }
    ~TExchangeLoop()
    {
        if (FChild <= 0)
            return;
        kill(FChild, SIGKILL);
        waitpid(FChild, nullptr, 0);
    }
    TExchangeLoop(const TExchangeLoop &) = delete;
    TExchangeLoop &operator=(const TExchangeLoop &) = delete;

    // Whether it has swapped them at least once.
    bool Running() const { return FRunning; }

private:
    pid_t FChild = -1;
    bool FRunning = false;
};

constexpr int RaceRounds = 300;

// A moment of a random length between the rounds of a race, so that they do
// not fall into step with the other side's loop and always find the same.
void Jitter(std::mt19937 &random)
{
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200)(random)));
}

// Every entry of a folder, folders and links among them.
QStringList EntriesIn(const std::string &folder)
{
    return QDir(QtPath(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Nobody keeps exchanging their package file with their link to a file of
// root's alone while root opens and saves it. Root reads and writes nobody's
// file, or refuses the link, and never reads or writes root's: the rule is
// decided on what the walk holds open, not on another look at the name.
TEST(FileWriterRaces, AnotherUsersLinkToRootsFileIsNeverFollowedWhileItMoves)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to open another user's file while that user races the open";
    TScratchDir dir;
    const std::string secret = dir.Write("secret", "root's\n");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    const std::string theirs = dir.Path("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0755) | chown(theirs.c_str(), Nobody, Nobody), 0);
    const std::string path = theirs + "/dyndns.txt";
    WriteBytes(path, "OPT_DYNDNS='yes'\nDYNDNS_N='0'\n");
    const std::string link = theirs + "/link";
    ASSERT_EQ(chown(path.c_str(), Nobody, Nobody) | symlink(secret.c_str(), link.c_str())
                  | lchown(link.c_str(), Nobody, Nobody),
              0);
    int opened = 0;
    int refused = 0;
    int followed = 0;
    {
        const TExchangeLoop other(path, link);
        ASSERT_TRUE(other.Running());
        std::mt19937 random(1);
        for (int round = 0; round < 200; ++round, Jitter(random)) {
            try {
                TNorrikConfig config;
                config.LoadFile(path);
                ++(config.FindLine("OPT_DYNDNS") != nullptr ? opened : followed);
                config.SetValue(config.Files().At(0), "DYNDNS_USER_1", "added", "");
                config.SaveFile("");
            } catch (const EChangedOnDisk &) {
                // Exchanged after it was read: nothing was written.
            } catch (const EStreamError &e) {
                if (std::string(e.what()).find(": the symbolic link " + path + " belongs to user nobody, but ")
                    != std::string::npos)
                    ++refused;
            }
        }
    }
    EXPECT_EQ(followed, 0);
    EXPECT_EQ(ReadBytes(secret), "root's\n");
    EXPECT_EQ(StatOf(secret).st_mode & 07777, 0600u);
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

// Root saves a package file in a folder of nobody's, who keeps exchanging the
// file with something else of theirs, and answers every change it finds with
// Overwrite. Root's files stay as they are, nothing in nobody's folder
// becomes root's or set-user-ID, and no save, however it ended, leaves a
// file of its own beside the package file: the new file takes what it is
// given from the file that was read, another file is never written into,
// and only what the name held is replaced.
struct TExchangeCase {
    const char *Name;
    // Puts it into nobody's folder as other; rootsFile is a set-user-ID program of root's.
    std::function<void(const std::string &other, const std::string &rootsFile)> Make;
};
const TExchangeCase ExchangeCases[] = {
    {"a link to a program of root's",
     [](const std::string &other, const std::string &rootsFile) {
         ASSERT_EQ(symlink(rootsFile.c_str(), other.c_str()) | lchown(other.c_str(), Nobody, Nobody), 0);
     }},
    // Made by root: the kernel's protected_hardlinks rule keeps nobody from it, not every system has it on.
    {"a second name of a program of root's",
     [](const std::string &other, const std::string &rootsFile) {
         ASSERT_EQ(link(rootsFile.c_str(), other.c_str()), 0);
     }},
    {"a pipe",
     [](const std::string &other, const std::string &) {
         ASSERT_EQ(mkfifo(other.c_str(), 0666) | chown(other.c_str(), Nobody, Nobody), 0);
     }},
    {"a folder",
     [](const std::string &other, const std::string &) {
         ASSERT_EQ(mkdir(other.c_str(), 0755) | chown(other.c_str(), Nobody, Nobody), 0);
     }},
};
void PrintTo(const TExchangeCase &row, std::ostream *out)
{
    *out << row.Name;
}

// In a folder of nobody's, or in a sticky folder of root's that everyone may
// write to, where nobody may move only what is theirs.
class FileWriterExchanges : public ::testing::TestWithParam<std::tuple<TExchangeCase, bool>> {};

TEST_P(FileWriterExchanges, AFileExchangedMeanwhileIsNeitherWrittenNorLeftBehind)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to save another user's file while that user races the save";
    const auto &[c, shared] = GetParam();
    TScratchDir dir;
    const std::string program = dir.Write("program", "#!/bin/sh\nid\n");
    ASSERT_EQ(chmod(program.c_str(), 04755), 0);
    const std::string theirs = dir.Path("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(
        shared ? chmod(theirs.c_str(), 01777) : chown(theirs.c_str(), Nobody, Nobody) | chmod(theirs.c_str(), 0755), 0);
    const std::string path = theirs + "/dyndns.txt";
    WriteBytes(path, "OPT_DYNDNS='yes'\nDYNDNS_N='0'\n");
    ASSERT_EQ(chown(path.c_str(), Nobody, Nobody) | chmod(path.c_str(), 0640), 0);
    const std::string other = theirs + "/other";
    c.Make(other, program);
    const QStringList names{QStringLiteral("dyndns.txt"), QStringLiteral("other")};
    TNorrikConfig config;
    config.LoadFile(path);
    TConfigFile &file = *config.Files().At(0);
    int saved = 0;
    int leftBehind = 0;
    {
        const TExchangeLoop loop(path, other);
        ASSERT_TRUE(loop.Running());
        std::mt19937 random(1);
        for (int round = 0; round < RaceRounds; ++round, Jitter(random)) {
            config.SetValue(&file, "DYNDNS_N", std::to_string(round), "");
            try {
                config.SaveFile("");
                ++saved;
            } catch (const EChangedOnDisk &) {
                // As a user who chose Overwrite; what is no regular file is refused.
                try {
                    config.AllowOverwrite(file);
                } catch (const EStreamError &) {
                }
            } catch (const EStreamError &) {
                // A save that found the folder in the file's place.
            }
            // The loop exchanges the two names, and nothing else is there.
            const QStringList entries = EntriesIn(theirs);
            if (entries != names) {
                ++leftBehind;
                ADD_FAILURE() << "round " << round << ": " << entries.join(u' ').toStdString();
                for (const QString &entry : entries)
                    if (!names.contains(entry))
                        QFile::remove(QtPath(theirs) + u'/' + entry);
            }
        }
    }
    EXPECT_GT(saved, 0);
    EXPECT_EQ(leftBehind, 0);
    EXPECT_EQ(ReadBytes(program), "#!/bin/sh\nid\n");
    EXPECT_EQ(StatOf(program).st_mode & 07777, 04755u);
    for (const QString &name : EntriesIn(theirs)) {
        SCOPED_TRACE(name.toStdString());
        struct stat entry {};
        ASSERT_EQ(lstat((theirs + "/" + name.toStdString()).c_str(), &entry), 0);
        if (S_ISREG(entry.st_mode) && entry.st_ino != StatOf(program).st_ino) {
            EXPECT_EQ(entry.st_uid, Nobody);
            EXPECT_EQ(entry.st_mode & 07777, 0640u);
        }
    }
}

// A second name of root's program is root's: nobody may not move it in a sticky folder.
const std::tuple<TExchangeCase, bool> ExchangeRows[] = {
    {ExchangeCases[0], false}, {ExchangeCases[1], false}, {ExchangeCases[2], false}, {ExchangeCases[3], false},
    {ExchangeCases[0], true},  {ExchangeCases[2], true},  {ExchangeCases[3], true},
};
INSTANTIATE_TEST_SUITE_P(Cases, FileWriterExchanges, ::testing::ValuesIn(ExchangeRows),
                         [](const ::testing::TestParamInfo<std::tuple<TExchangeCase, bool>> &row) {
                             return TestNameOf(std::string(std::get<0>(row.param).Name)
                                               + (std::get<1>(row.param) ? ", in a sticky folder" : ""));
                         });

// Root saves into a folder of nobody's, who keeps exchanging the folder with
// a link to a folder of root's alone: root's folder gets no file, and its
// file of the same name stays root's. The save writes into the folder that
// was found, whatever its name names by then.
struct TFolderRaceCase {
    const char *Name;
    const char *FileName;
    bool Script;
};
const TFolderRaceCase FolderRaceCases[] = {
    {"the package file", "victim", false},
    {"the script", "ip-up.dyndns", true},
};
void PrintTo(const TFolderRaceCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterFolderRaces : public ::testing::TestWithParam<TFolderRaceCase> {};

TEST_P(FileWriterFolderRaces, AFolderExchangedForALinkToRootsFolderGetsNothing)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root, to save into another user's folder while that user races the save";
    const TFolderRaceCase &c = GetParam();
    TScratchDir dir;
    const std::string rootsOwn = dir.Path("roots-own");
    ASSERT_EQ(mkdir(rootsOwn.c_str(), 0700), 0);
    const std::string victim = rootsOwn + "/victim";
    WriteBytes(victim, "root's\n");
    const std::string theirs = dir.Path("theirs");
    const std::string folder = theirs + "/folder";
    const std::string link = theirs + "/link";
    ASSERT_EQ(mkdir(theirs.c_str(), 0755) | chown(theirs.c_str(), Nobody, Nobody) | mkdir(folder.c_str(), 0755)
                  | chown(folder.c_str(), Nobody, Nobody) | symlink(rootsOwn.c_str(), link.c_str())
                  | lchown(link.c_str(), Nobody, Nobody),
              0);
    const std::string path = folder + "/" + c.FileName;
    TNorrikConfig config;
    if (!c.Script) {
        WriteBytes(path, "OPT_DYNDNS='yes'\nDYNDNS_N='0'\n");
        ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
        config.LoadFile(path);
    }
    int saved = 0;
    {
        const TExchangeLoop other(folder, link);
        ASSERT_TRUE(other.Running());
        std::mt19937 random(1);
        for (int round = 0; round < RaceRounds; ++round, Jitter(random)) {
            try {
                if (c.Script) {
                    Save(path, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
                } else {
                    config.SetValue(config.Files().At(0), "DYNDNS_N", std::to_string(round), "");
                    config.SaveFile("");
                }
                ++saved;
            } catch (const EStreamError &) {
                // A link that is refused, or a script that would not be safe there.
            }
        }
    }
    EXPECT_GT(saved, 0);
    EXPECT_EQ(FilesIn(rootsOwn), QStringList{QStringLiteral("victim")});
    EXPECT_EQ(ReadBytes(victim), "root's\n");
    EXPECT_EQ(StatOf(victim).st_uid, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterFolderRaces, ::testing::ValuesIn(FolderRaceCases), TRowNames());

// A folder that was moved while the file was written, and a link put in its
// place, still takes the file: the writer holds the folder, not its path.
TEST(FileWriter, AMovedFolderStillTakesTheFile)
{
    TScratchDir dir;
    const std::string folder = dir.Path("folder");
    const std::string elsewhere = dir.Path("elsewhere");
    ASSERT_EQ(mkdir(folder.c_str(), 0755) | mkdir(elsewhere.c_str(), 0755), 0);
    WriteBytes(folder + "/dyndns.txt", "old\n");
    for (const auto access : {TBwFileWriter::TAccess::KeepExisting, TBwFileWriter::TAccess::OwnerOnlyExecutable}) {
        SCOPED_TRACE(AccessName(access));
        TBwFileWriter writer(folder + "/dyndns.txt", access);
        writer.Write("new\n");
        const std::string moved = dir.Path(std::string("moved-") + AccessName(access));
        ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
        ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
        writer.Commit();
        EXPECT_EQ(ReadBytes(moved + "/dyndns.txt"), "new\n");
        EXPECT_TRUE(FilesIn(elsewhere).isEmpty());
        ASSERT_EQ(unlink(folder.c_str()) | rename(moved.c_str(), folder.c_str()), 0);
        WriteBytes(folder + "/dyndns.txt", "old\n");
    }
}

// The script is never written into the old file, which would keep its owner
// and whatever else had it open; a folder that takes no new file refuses it.
TEST(FileWriter, AScriptNeedsAFolderThatTakesANewFile)
{
    TScratchDir dir;
    const std::string folder = dir.Path("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/ip-up.dyndns";
    WriteBytes(path, "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    if (RunningAsRoot()) {
        ASSERT_EQ(chown(path.c_str(), Nobody, Nobody) | chown(folder.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    TUnprivileged nobody;
    try {
        Save(path, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
        ADD_FAILURE() << "written";
    } catch (const EWriteRefused &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + path + ": no new file can be made in the folder "
                                             + folder
                                             + " (Permission denied). The script is always written as a "
                                               "new file: choose a folder where you may create files.");
    }
    EXPECT_EQ(ReadBytes(path), "old\n");
}

TEST(FileWriter, NamesTheFileItCannotCreate)
{
    TScratchDir dir;
    const std::string path = dir.Path("no-such-folder/a.txt");
    try {
        TBwFileWriter writer(path);
        FAIL();
    } catch (const EFCreateError &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path + ": No such file or directory");
    }
}

// Replacing a device node or a pipe would swap it for a file, writing into a
// pipe could block for ever: all are refused before anything is touched.
TEST(FileWriter, RefusesWhatIsNoRegularFile)
{
    TScratchDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // In a folder of its own: the scratch folder is open to everyone, where a script follows no link.
    const std::string own = dir.Path("own");
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    const std::string deviceLink = own + "/null.txt";
    ASSERT_EQ(symlink("/dev/null", deviceLink.c_str()), 0);
    const mode_t nullMode = StatOf("/dev/null").st_mode;
    for (const std::string &path : {fifo, deviceLink, std::string("/dev/null"), dir.Path("")}) {
        SCOPED_TRACE(path);
        for (const auto access : {TBwFileWriter::TAccess::KeepExisting, TBwFileWriter::TAccess::OwnerOnlyExecutable}) {
            SCOPED_TRACE(AccessName(access));
            try {
                TBwFileWriter writer(path, access);
                ADD_FAILURE() << "not refused";
            } catch (const ENotRegularFile &e) {
                EXPECT_EQ(std::string(e.what()), "Cannot write file " + path + ": it is not a regular file.");
            }
        }
    }
    EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
    EXPECT_EQ(StatOf(fifo).st_mode & 07777, 0644u);
    EXPECT_EQ(StatOf("/dev/null").st_mode, nullMode);
    EXPECT_TRUE(QFileInfo(QtPath(deviceLink)).isSymLink());
}

TEST(FileWriter, WritesInPlaceWhereTheFolderTakesNoNewFile)
{
    TScratchDir dir;
    const std::string folder = dir.Path("locked");
    ASSERT_TRUE(QDir().mkdir(QtPath(folder)));
    const std::string path = folder + "/a.txt";
    WriteBytes(path, "old contents\n");
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    // As root, hand both to "nobody" so that the folder, not the owner, forces the in-place write.
    if (RunningAsRoot()) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534) | chown(folder.c_str(), 65534, 65534), 0);
    }
    const ino_t before = StatOf(path).st_ino;
    {
        TUnprivileged nobody;
        Save(path, "new\n");
        EXPECT_THROW(TBwFileWriter writer(folder + "/other.txt"), EFCreateError);
    }
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(StatOf(path).st_ino, before);
}

// A new file would part the names: the other one would keep the old bytes.
TEST(FileWriter, AFileOfSeveralNamesIsWrittenInPlace)
{
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", "old contents\n");
    const std::string other = dir.Path("other-name.txt");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const ino_t before = StatOf(path).st_ino;
    Save(path, "new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(ReadBytes(other), "new\n");
    EXPECT_EQ(StatOf(path).st_ino, before);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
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

// What the file is stays as it was: owner, group, mode, extended attributes
// and the access list; the save is still a replacement. Only set-user-ID and
// set-group-ID are never given to the new file: a configuration file is no
// program, and another user could have made root copy them onto a file of
// theirs.
TEST(FileWriter, AnotherUsersFileKeepsWhatItIs)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can save another user's file and set its group";
    TScratchDir dir;
    const std::string path = dir.Write("users.txt", "old\n");
    ASSERT_EQ(chown(path.c_str(), 65534, 100), 0);
    ASSERT_EQ(chmod(path.c_str(), 03640), 0);
    const bool labelled = setxattr(path.c_str(), "user.origin", "router", 6, 0) == 0;
    const std::string acl = AccessList();
    const bool listed = setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const struct stat before = StatOf(path);
    Save(path, "new\n");
    const struct stat after = StatOf(path);
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 100u);
    EXPECT_EQ(after.st_mode & 07777, 01640u);
    if (labelled) {
        EXPECT_EQ(Attribute(path, "user.origin"), "router");
    }
    if (listed) {
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
    }

    // Root may write a read-only file, or one that no one may read; it stays so.
    for (const mode_t mode : {0444u, 0000u}) {
        SCOPED_TRACE(::testing::Message() << "mode " << std::oct << mode);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        Save(path, "newer\n");
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    }
}

// A new file that cannot be given the access list of the old one is its
// owner's alone: its mode alone would let in whom the list kept out (here the
// group, which the mode shows as r--). The save says who lost access. A
// refused user.* attribute, on which access does not hang, is lost quietly.
const std::string GroupKeptOut = AccessList({{TAclEntry::Owner, 6},
                                             {TAclEntry::User, 4, 4242},
                                             {TAclEntry::Group, 0},
                                             {TAclEntry::Mask, 4},
                                             {TAclEntry::Other, 0}});
// Attributes that cannot be listed at all count as attributes that cannot be
// copied (XFS refuses to list many long names with E2BIG).
struct TAttributeCase {
    const char *Name;
    const char *Attribute;
    std::string Value;
    std::string Call;
    std::string Injection;
    mode_t Mode;
    std::string Told; // what the warning says after the file's name; empty for none
};
const std::string NotGiven = " was saved, but the new file could not be given the access list "
                             "(system.posix_acl_access) of the old one.";
const std::string NotRead = " was saved, but the extended attributes of the old one could not be read (Argument "
                            "list too long), so the new file could not be given its access list or security label.";
const TAttributeCase AttributeCases[] = {
    {"access list, no room", "system.posix_acl_access", GroupKeptOut, "fsetxattr", "error=ENOSPC", 0600, NotGiven},
    {"access list, not supported", "system.posix_acl_access", GroupKeptOut, "fsetxattr", "error=EOPNOTSUPP", 0600,
     NotGiven},
    {"user attribute", "user.origin", "router", "fsetxattr", "error=EOPNOTSUPP", 0640, ""},
    {"attributes that cannot be listed", "system.posix_acl_access", GroupKeptOut, "flistxattr", "error=E2BIG", 0600,
     NotRead},
};
void PrintTo(const TAttributeCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterAttributes : public ::testing::TestWithParam<TAttributeCase> {};

TEST_P(FileWriterAttributes, AnAccessListThatCannotBeCopiedLeavesTheFileToItsOwner)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    const TAttributeCase &c = GetParam();
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    if (setxattr(path.c_str(), c.Attribute, c.Value.data(), c.Value.size(), 0) != 0)
        GTEST_SKIP() << "the scratch folder's file system takes no " << c.Attribute;
    ASSERT_EQ(StatOf(path).st_mode & 07777, 0640u);
    const TProbeRun run = RunProbe(dir, {"keep", path, dir.Write("new", "new\n")}, {}, Failing(c.Call, c.Injection));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(StatOf(path).st_mode & 07777, c.Mode);
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), "<none>");
    EXPECT_EQ(run.Out, c.Told.empty() ? ""
                                      : "The file " + path + c.Told
                                            + " So that no one gains access by mistake, it is now open to its "
                                              "owner alone: user 4242 lost access. Give access back with setfacl or "
                                              "chmod where it is needed.\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterAttributes, ::testing::ValuesIn(AttributeCases), TRowNames());

// The access list that a folder's default gives every new file is taken off
// the new one also where its attributes cannot be listed: the old file had
// none.
TEST(FileWriter, TheFoldersDefaultAccessListNeverStays)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    TScratchDir dir;
    const std::string folder = dir.Path("out");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    const std::string inherited = AccessList({{TAclEntry::Owner, 6},
                                              {TAclEntry::User, 6, 4242},
                                              {TAclEntry::Group, 4},
                                              {TAclEntry::Mask, 6},
                                              {TAclEntry::Other, 0}});
    if (setxattr(folder.c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) != 0)
        GTEST_SKIP() << "the scratch folder's file system takes no access lists";
    const std::string path = folder + "/dyndns.txt";
    WriteBytes(path, "old\n");
    ASSERT_EQ(removexattr(path.c_str(), "system.posix_acl_access") | chmod(path.c_str(), 0640), 0);
    if (listxattr(path.c_str(), nullptr, 0) != 0)
        GTEST_SKIP() << "the file has attributes of its own, so the new file's listing is not the second";
    // The first listing is the old file's, which has none; the second the new file's.
    const TProbeRun run =
        RunProbe(dir, {"keep", path, dir.Write("new", "new\n")}, {}, Failing("flistxattr", "error=E2BIG:when=2"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), "<none>");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
}

TEST(FileWriter, AUsersOwnFileKeepsGroupModeAndAttributes)
{
    TScratchDir dir;
    const std::string path = dir.Write("own.txt", "old\n");
    if (RunningAsRoot()) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    TUnprivileged nobody;
    ASSERT_EQ(chmod(path.c_str(), 02640), 0);
    const bool labelled = setxattr(path.c_str(), "user.origin", "router", 6, 0) == 0;
    const struct stat before = StatOf(path);
    Save(path, "new\n");
    const struct stat after = StatOf(path);
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u); // set-group-ID is never given
    if (labelled) {
        EXPECT_EQ(Attribute(path, "user.origin"), "router");
    }
}

// Until the new file has its owner, mode and access list, no one else may
// open it: a descriptor opened meanwhile keeps its access after any chmod.
// Where the file system makes no unnamed files, the copy has a name from the
// start, so it must be its owner's alone from its creation on, whatever the
// umask or the folder's default access list would give it.
struct TCopyCase {
    const char *Name;
    mode_t Umask;
    bool DefaultAccessList;
    const char *Use;
    bool Exists;
    mode_t Final;
};
const TCopyCase CopyCases[] = {
    {"new file at umask 000", 0, false, "keep", false, 0666},
    {"new file at umask 022", 022, false, "keep", false, 0644},
    {"file of mode 0640 at umask 000", 0, false, "keep", true, 0640},
    {"file in a folder with a default access list", 022, true, "keep", true, 0640},
    {"new script at umask 000", 0, false, "script", false, 0700},
    {"new script at umask 022", 022, false, "script", false, 0700},
    {"new script in a folder with a default access list", 022, true, "script", false, 0700},
    {"script over a file of mode 0644", 0, false, "script", true, 0700},
};
void PrintTo(const TCopyCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterCopies : public ::testing::TestWithParam<TCopyCase> {};

TEST_P(FileWriterCopies, ACopyIsItsOwnersAloneFromItsCreation)
{
    const TCopyCase &c = GetParam();
    TScratchDir dir;
    const std::string folder = dir.Path("out");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    if (c.DefaultAccessList) {
        // Named user 4242 may read and write every new file of the folder.
        const std::string inherited = AccessList({{TAclEntry::Owner, 6},
                                                  {TAclEntry::User, 6, 4242},
                                                  {TAclEntry::Group, 4},
                                                  {TAclEntry::Mask, 6},
                                                  {TAclEntry::Other, 4}});
        if (setxattr(folder.c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) != 0)
            GTEST_SKIP() << "the scratch folder's file system takes no access lists";
    }
    const std::string path = folder + "/dyndns.txt";
    if (c.Exists) {
        WriteBytes(path, "old\n");
        ASSERT_EQ(chmod(path.c_str(), c.Use == std::string("script") ? 0644 : 0640), 0);
    }
    const std::string log = dir.Path("creations");
    const mode_t previous = umask(c.Umask);
    const TProbeRun run = RunProbe(dir, {c.Use, path, dir.Write("new", "new\n")},
                                   {"LD_PRELOAD=" KALMORA_CREATION_SHIM, "KALMORA_CREATION_LOG=" + log});
    umask(previous);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(StatOf(path).st_mode & 07777, c.Final);
    int copies = 0;
    for (const std::string &line : LinesOf(ReadBytes(log))) {
        if (line.find(" " + folder + "/") == std::string::npos)
            continue;
        ++copies;
        EXPECT_EQ(line.substr(0, 4), "0600") << line;
    }
    EXPECT_EQ(copies, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterCopies, ::testing::ValuesIn(CopyCases), TRowNames());

TEST(FileWriter, OwnerOnlyAccessAlsoWhenReplacing)
{
    TScratchDir dir;
    const std::string path = dir.Write("script", "old\n");
    chmod(path.c_str(), 0644);
    Save(path, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0700u);
    const std::string fresh = dir.Path("fresh");
    Save(fresh, "#!/bin/sh\n", TBwFileWriter::TAccess::OwnerOnlyExecutable);
    EXPECT_EQ(StatOf(fresh).st_mode & 07777, 0700u);
}

// A disk that fills up during the save: small and large files, no space left
// at all up to almost enough. The original stays byte for byte, no temporary
// file is left, and the failure is reported.
struct TFullDiskCase {
    size_t OldSize;
    size_t NewSize;
    size_t FreeLeft;
};
const TFullDiskCase FullDiskCases[] = {
    {300, 400, 0},        {300, 9000, 4096},       {40000, 41000, 0},
    {40000, 90000, 8192}, {40000, 3 << 20, 65536}, {300, 2 << 20, (2 << 20) - 4096},
};
void PrintTo(const TFullDiskCase &row, std::ostream *out)
{
    *out << row.OldSize << " -> " << row.NewSize << " with " << row.FreeLeft << " free";
}

class FileWriterFullDisk : public ::testing::TestWithParam<TFullDiskCase> {};

TEST_P(FileWriterFullDisk, AFullDiskKeepsTheOriginal)
{
    const TFullDiskCase &c = GetParam();
    TTmpfsMount disk(4 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNotMounted();
    const std::string path = disk.Path("dyndns.txt");
    const std::string original(c.OldSize, 'o');
    WriteBytes(path, original);
    disk.FillLeaving(c.FreeLeft);
    for (const auto access : {TBwFileWriter::TAccess::KeepExisting, TBwFileWriter::TAccess::OwnerOnlyExecutable}) {
        SCOPED_TRACE(AccessName(access));
        EXPECT_THROW(Save(path, std::string(c.NewSize, 'n'), access), EWriteError);
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(FilesIn(disk.Path("")), (QStringList{QStringLiteral("dyndns.txt"), QStringLiteral("filler")}));
    }
}

// Named by the sizes, which are all a row says.
INSTANTIATE_TEST_SUITE_P(Cases, FileWriterFullDisk, ::testing::ValuesIn(FullDiskCases),
                         [](const ::testing::TestParamInfo<TFullDiskCase> &row) {
                             return std::to_string(row.param.OldSize) + "_to_" + std::to_string(row.param.NewSize)
                                    + "_bytes_with_" + std::to_string(row.param.FreeLeft) + "_free";
                         });

TEST(FileWriter, AFullDiskKeepsTheOriginalAlsoInPlace)
{
    TTmpfsMount disk(1 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNotMounted();
    const std::string folder = disk.Path("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    const std::string path = folder + "/dyndns.txt";
    const std::string original(20000, 'o');
    WriteBytes(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0666) | chown(path.c_str(), 65534, 65534) | chown(folder.c_str(), 65534, 65534), 0);
    disk.FillLeaving(4096);
    TUnprivileged nobody;
    try {
        Save(path, std::string(40000, 'n'));
        ADD_FAILURE() << "written";
    } catch (const EWriteError &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + path + ": No space left on device");
    }
    EXPECT_EQ(ReadBytes(path), original);
    Save(path, "shorter\n"); // needs no new space
    EXPECT_EQ(ReadBytes(path), "shorter\n");
}

// Old and new content that differ in every byte, with lines like a file's.
std::string Content(size_t size, char letter)
{
    std::string text(size, letter);
    for (size_t place = 79; place < size; place += 80)
        text[place] = '\n';
    return text;
}

// In place, any failure after the space is reserved puts the old bytes and
// length back: a write that fails part way, a failed cut of the old tail, a
// failed sync. The calls fail for real, in a probe run under strace.
struct TInPlaceFailureCase {
    const char *Name;
    size_t OldSize;
    size_t NewSize;
    std::string Call;
    std::string Injection;
    std::string Reason;
};
const TInPlaceFailureCase InPlaceFailureCases[] = {
    {"growing, the first write fails", 300000, 400000, "pwrite64", "error=EIO:when=1", "Input/output error"},
    {"growing, a later write fails", 300000, 400000, "pwrite64", "error=ENOSPC:when=4", "No space left on device"},
    {"shrinking, a later write fails", 300000, 200000, "pwrite64", "error=EIO:when=2", "Input/output error"},
    {"shrinking, the cut fails", 300000, 200000, "ftruncate", "error=EIO:when=1", "Input/output error"},
    {"the sync fails", 300000, 400000, "fsync", "error=EIO:when=1", "Input/output error"},
};
void PrintTo(const TInPlaceFailureCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FileWriterInPlaceFailures : public ::testing::TestWithParam<TInPlaceFailureCase> {};

TEST_P(FileWriterInPlaceFailures, AFailureInPlacePutsTheOldContentBack)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    const TInPlaceFailureCase &c = GetParam();
    TScratchDir dir;
    const std::string original = Content(c.OldSize, 'o');
    const std::string path = dir.Write("dyndns.txt", original);
    ASSERT_EQ(link(path.c_str(), dir.Path("other-name.txt").c_str()), 0); // so it is written in place
    const TProbeRun run =
        RunProbe(dir, {"keep", path, dir.Write("new", Content(c.NewSize, 'n'))}, {}, Failing(c.Call, c.Injection));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "Cannot write file " + path + ": " + c.Reason + "\n");
    EXPECT_TRUE(ReadBytes(path) == original) << "size now " << ReadBytes(path).size();
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterInPlaceFailures, ::testing::ValuesIn(InPlaceFailureCases), TRowNames());

// Where even putting the old bytes back fails, the message says that the file
// may be damaged.
TEST(FileWriter, AFailureInPlaceThatCannotBeMendedSaysSo)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", Content(300000, 'o'));
    ASSERT_EQ(link(path.c_str(), dir.Path("other-name.txt").c_str()), 0);
    const TProbeRun run = RunProbe(dir, {"keep", path, dir.Write("new", Content(400000, 'n'))}, {},
                                   Failing("pwrite64", "error=EIO:when=3+"));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "Cannot write file " + path
                           + " (Input/output error), and its old content could not be put back either: the file "
                             "may be damaged. Check the disk, then save again.\n");
}

// How often the probe, run with the arguments, makes the system call on the
// file at path.
size_t CallsOn(const TScratchDir &scratch, const std::string &call, const std::string &path,
               const std::vector<std::string> &arguments)
{
    const std::string log = scratch.Path("calls.log");
    RunProbe(scratch, arguments, {},
             {FindOnPath("strace"), "-f", "-qq", "-o", log, "-P", path, "-e", "trace=" + call, "--"});
    return LinesOf(ReadBytes(log)).size();
}

// Once the bytes are written in place and synced, what fails is no failure
// to write: the status read last, for what the file is now, or a close.
TEST(FileWriter, WhatFailsAfterAWriteInPlaceIsNoFailureToWrite)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", "old\n");
    ASSERT_EQ(link(path.c_str(), dir.Path("other-name.txt").c_str()), 0);
    const std::vector<std::string> save = {"keep", path, dir.Write("new", "new content\n")};
    const size_t statuses = CallsOn(dir, "newfstatat", path, save);
    ASSERT_GT(statuses, 0u);
    const std::pair<std::string, std::string> failures[] = {
        {"newfstatat", "error=EIO:when=" + std::to_string(statuses)},
        {"close", "error=EIO"},
    };
    for (const auto &[call, injection] : failures) {
        SCOPED_TRACE(call);
        WriteBytes(path, "old\n");
        const TProbeRun run = RunProbe(dir, save, {}, Failing(call, injection, path));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadBytes(path), "new content\n");
    }
}

// Without fallocate in the file system, glibc reserves the space by writing
// into the file, which needs a descriptor that may also read; on a full disk
// that stops part way and the length is put back.
TEST(FileWriter, GrowsInPlaceWhereTheFileSystemLacksFallocate)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", Content(20000, 'o'));
    ASSERT_EQ(link(path.c_str(), dir.Path("other-name.txt").c_str()), 0);
    const std::string grown = Content(90000, 'n');
    TProbeRun run =
        RunProbe(dir, {"keep", path, dir.Write("new", grown)}, {}, Failing("fallocate", "error=EOPNOTSUPP"));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(ReadBytes(path) == grown);

    TTmpfsMount disk(1 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNotMounted();
    const std::string full = disk.Path("dyndns.txt");
    const std::string original = Content(20000, 'o');
    WriteBytes(full, original);
    ASSERT_EQ(link(full.c_str(), disk.Path("other-name.txt").c_str()), 0);
    disk.FillLeaving(8192);
    run = RunProbe(dir, {"keep", full, dir.Write("new", grown)}, {}, Failing("fallocate", "error=EOPNOTSUPP"));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "Cannot write file " + full + ": No space left on device\n");
    EXPECT_TRUE(ReadBytes(full) == original) << "size now " << ReadBytes(full).size();
}

// A folder that cannot be synced after the rename: the new content is in
// place, only a power cut could still undo it. The save is no failure but
// says both, and the set counts the file as saved, so that the next save
// does not ask about changes of another program.
TEST(FileWriter, AFolderNotSyncedAfterTheRenameIsWrittenButNotYetDurable)
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        GTEST_SKIP() << why;
    TScratchDir dir;
    const std::string folder = dir.Path("out");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/dyndns.txt";
    WriteBytes(path, "OPT_DYNDNS='yes'\nDYNDNS_N='1'\n");
    const std::string warning = "The file " + path
                                + " has been written, but it may not be on disk for good yet: its "
                                  "folder could not be synced (Input/output error). Until the system has written it "
                                  "out, a power cut could bring back the old content.\n";

    TProbeRun run = RunProbe(dir, {"config", path, "DYNDNS_N", "2"}, {}, Failing("fsync", "error=EIO", folder));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, warning + "changed on disk: 0\n");
    EXPECT_EQ(ReadBytes(path), "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n");

    run = RunProbe(dir, {"script", path, dir.Write("new", "#!/bin/sh\n")}, {}, Failing("fsync", "error=EIO", folder));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, warning);
    EXPECT_EQ(ReadBytes(path), "#!/bin/sh\n");
}

// Whether files can be made in the folder without a name (O_TMPFILE); where
// they cannot, the file being written has a name until it replaces the old one.
bool TakesUnnamedFiles(const std::string &folder)
{
    const int file = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (file < 0)
        return false;
    close(file);
    return true;
}

// What a killed save left beside the file; such temporaries carry the file's
// name and a six-character suffix.
QStringList RemoveLeftovers(const std::string &folder, const QString &kept)
{
    QStringList leftovers = FilesIn(folder);
    leftovers.removeOne(kept);
    for (const QString &name : leftovers) {
        EXPECT_TRUE(name.startsWith(kept + u'.') && name.size() == kept.size() + 7) << name.toStdString();
        QFile::remove(QtPath(folder) + u'/' + name);
    }
    return leftovers;
}

// kill -9 at any moment of a save leaves the old file or the new one, never a
// mix. No temporary file stays behind where the file system makes unnamed
// files, except when the kill falls between naming the new file and renaming
// it over the old one, an instant that at most one round should hit.
TEST(FileWriter, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    TScratchDir dir;
    const std::string path = dir.Path("big.txt");
    const std::string oldBytes(24 << 20, 'o');
    const std::string newBytes((24 << 20) + 1000, 'n');
    WriteBytes(path, oldBytes);

    const auto started = std::chrono::steady_clock::now();
    Save(path, newBytes);
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(7);
    std::uniform_int_distribution<long> moment(0, saveTime.count() * 3 / 2);
    int sawOld = 0;
    int sawNew = 0;
    int leftoverRounds = 0;
    for (int round = 0; round < 30; ++round) {
        WriteBytes(path, oldBytes);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                Save(path, newBytes);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        usleep(static_cast<useconds_t>(moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
        (now == oldBytes ? sawOld : sawNew)++;
        if (!RemoveLeftovers(dir.Path(""), QStringLiteral("big.txt")).isEmpty())
            ++leftoverRounds;
    }
    if (TakesUnnamedFiles(dir.Path(""))) {
        EXPECT_LE(leftoverRounds, 1);
    }
    // Otherwise every kill came too early or too late and nothing was shown.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

} // namespace
