#include "TestFiles.h"
#include "u_ProviderSearch.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class TEnvironmentOverride {
public:
    TEnvironmentOverride(const char *name, const std::string &value) : Name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            Saved = qgetenv(name);
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~TEnvironmentOverride()
    {
        if (Saved)
            qputenv(Name, *Saved);
        else
            qunsetenv(Name);
    }
    TEnvironmentOverride(const TEnvironmentOverride &) = delete;
    TEnvironmentOverride &operator=(const TEnvironmentOverride &) = delete;

private:
    const char *Name;
    std::optional<QByteArray> Saved;
};

// The XDG data folders point into the scratch folder, so that no copy
// installed on this machine is found.
class ProviderSearch : public ::testing::Test {
protected:
    ProviderSearch()
        : Home("XDG_DATA_HOME", Dir.Path("home/.local/share")),
          Dirs("XDG_DATA_DIRS", Dir.Path("usr/local/share") + ":" + Dir.Path("usr/share"))
    {
        for (const std::string &folder : {Program, Current})
            EXPECT_TRUE(QDir().mkpath(QtPath(folder)));
    }

    QString Found() const { return FindProviderFile(QtPath(Program), QtPath(Current)); }
    // An empty dyndns.conf at the place, its folders made first.
    QString Put(const std::string &place) const
    {
        const QString path = QtPath(Dir.Path(place));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        Dir.Write(place, "");
        return path;
    }

    TScratchDir Dir;
    TEnvironmentOverride Home;
    TEnvironmentOverride Dirs;
    const std::string Program = Dir.Path("prefix/bin");
    const std::string Current = Dir.Path("work");
};

TEST_F(ProviderSearch, TakesTheFirstOfItsThreePlaces)
{
    EXPECT_EQ(Found(), QString());
    const QString installed = Put("prefix/opt/etc/dyndns.conf");
    EXPECT_EQ(Found(), installed);
    const QString beside = Put("prefix/bin/dyndns.conf");
    EXPECT_EQ(Found(), beside);
    const QString here = Put("work/dyndns.conf");
    EXPECT_EQ(Found(), here);
    // A folder of that name is no file.
    ASSERT_TRUE(QDir().mkpath(QtPath(Dir.Path("other/dyndns.conf"))));
    EXPECT_EQ(FindProviderFile(QtPath(Program), QtPath(Dir.Path("other"))), beside);
}

TEST_F(ProviderSearch, ThenTheDataFoldersAndLastTheProgramsOwnShare)
{
    const QString own = Put("prefix/share/kalmora/dyndns.conf");
    EXPECT_EQ(Found(), own);
    const QString system = Put("usr/share/kalmora/dyndns.conf");
    EXPECT_EQ(Found(), system);
    const QString local = Put("usr/local/share/kalmora/dyndns.conf");
    EXPECT_EQ(Found(), local);
    const QString users = Put("home/.local/share/kalmora/dyndns.conf");
    EXPECT_EQ(Found(), users);
    // Every earlier place still wins over the data folders.
    const QString installed = Put("prefix/opt/etc/dyndns.conf");
    EXPECT_EQ(Found(), installed);
}

} // namespace
