/*
 * Checks where Paths puts its folders, service name and settings file, with and without a root,
 * and how it creates the support folder and carries older settings over. The fixture points HOME,
 * XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary tree before each test body runs, so results
 * depend on that tree alone. HOME leads through a link, which makes a resolved path differ from an
 * unresolved one. Expected values come from real() where links must be followed and from path()
 * where the spelling must survive.
 */
#include "BuildConfig.h"
#include "ScopedEnv.h"
#include "paths/Paths.h"
#include "platform/settings/JsonDefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <system_error>

#include <sys/stat.h>

namespace {

// Gives an empty string for a path that does not exist, so callers pass only existing folders and
// append the missing rest as text.
QString real(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The mask drops the file type bits and keeps the permission, set-id and sticky bits. The zeroed
// struct makes a failed stat read as mode 0, which cannot pass for 0700.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// A scratch home, data and config folder, with the home reached through a symbolic link.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment members are already set when this runs; the folders they name are made
        // only here. As "link" points to "real", link/home and real/home are one folder under two
        // names.
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath(QStringLiteral("real/home"));
        QDir(temp.path()).mkpath(QStringLiteral("data"));
        QDir(temp.path()).mkpath(QStringLiteral("config"));
        QFile::link(temp.filePath(QStringLiteral("real")), temp.filePath(QStringLiteral("link")));
    }

    QString path(const QString& relative) const { return temp.filePath(relative); }

    // Must stay the first member: the three below build their values from it, and members are
    // initialised in the order of their declaration.
    QTemporaryDir temp;
    ScopedEnv home{"HOME", QFile::encodeName(temp.filePath(QStringLiteral("link/home")))};
    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(temp.filePath(QStringLiteral("data")))};
    ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(temp.filePath(QStringLiteral("config")))};
};

TEST_F(PathsTest, FoldersWithoutRootLieInTheRealHomeAndDataFolders)
{
    const Paths::Root none;
    EXPECT_EQ(Paths::tavelinFolder(none), real(path(QStringLiteral("real/home"))) + QStringLiteral("/Tavelin"));
    EXPECT_EQ(Paths::support(none), real(path(QStringLiteral("data"))) + QStringLiteral("/Tavelin"));
    EXPECT_EQ(Paths::keychainService(none), QStringLiteral("Tavelin Locker"));
    // Compared with path(), not real(): the settings path is expected as XDG_CONFIG_HOME spells
    // it.
    EXPECT_EQ(Paths::defaultsPath(none),
              path(QStringLiteral("config/tavelin/")) + QString::fromLatin1(BuildConfig::appId) + QStringLiteral(".json"));
}

TEST_F(PathsTest, RootThatDoesNotExistBelowALinkResolvesToTheLinksTarget)
{
    // Only "link" exists here; scratch/run does not. The existing part resolves to real and the
    // missing tail is kept, giving real/scratch/run.
    const QString root = path(QStringLiteral("link/scratch/run"));
    const Paths::Root dev = root;
    const QString target = real(path(QStringLiteral("real"))) + QStringLiteral("/scratch/run");
    EXPECT_EQ(Paths::tavelinFolder(dev), target + QStringLiteral("/Tavelin"));
    EXPECT_EQ(Paths::support(dev), target + QStringLiteral("/Application Support/Tavelin"));
    // The service name and the settings path carry the root as it was given, link included, unlike
    // the two resolved folders above.
    EXPECT_EQ(Paths::keychainService(dev), QStringLiteral("Tavelin Locker (dev) ") + root);
    EXPECT_EQ(Paths::defaultsPath(dev),
              root + QStringLiteral("/Preferences/") + QString::fromLatin1(BuildConfig::appId) + QStringLiteral(".dev.json"));
    EXPECT_FALSE(QFileInfo::exists(root)) << "computing folders creates nothing";
}

TEST_F(PathsTest, Resolved)
{
    QFile file(path(QStringLiteral("real/home/file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString realHome = real(path(QStringLiteral("real/home")));
    // The deepest existing folder is resolved and the missing rest appended. A trailing slash
    // goes, and missing/../file.txt becomes file.txt although "missing" was never there.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral("/"), QStringLiteral("/")},
        {path(QStringLiteral("link/home/file.txt")), realHome + QStringLiteral("/file.txt")},
        {path(QStringLiteral("link/home/")), realHome},
        {path(QStringLiteral("link/home/missing/deeper/leaf.txt")), realHome + QStringLiteral("/missing/deeper/leaf.txt")},
        {path(QStringLiteral("link/home/./missing/../file.txt")), realHome + QStringLiteral("/file.txt")},
        {QStringLiteral("/definitely-missing-root/a"), QStringLiteral("/definitely-missing-root/a")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths::resolved(c.input), c.expected) << c.input.toStdString();
}

TEST(PathsFriendly, ShortensTheHomeFolderOnlyAtASeparator)
{
    ScopedEnv home("HOME", QByteArray("/home/ann"));
    // The name /home/anna starts with all nine characters of /home/ann, but no separator follows
    // them, so it stays whole. The home folder with a trailing slash still gives a bare tilde.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"/home/ann", "~"},
        {"/home/ann/", "~"},
        {"/home/ann/Documents/report.pdf", "~/Documents/report.pdf"},
        {"/home/anna", "/home/anna"},
        {"/home/anna/x", "/home/anna/x"},
        {"/srv/files/a.txt", "/srv/files/a.txt"},
        {"/home", "/home"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths::friendly(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST_F(PathsTest, MakeSupportCreatesAndTightensTheFolder)
{
    // Nothing exists below this root yet, not even the root, so the parent folders have to be made
    // as well.
    const Paths::Root dev = path(QStringLiteral("root"));
    Paths::makeSupport(dev);
    const QString support = Paths::support(dev);
    EXPECT_TRUE(QFileInfo(support).isDir());
    EXPECT_EQ(modeOf(support), 0700u);

    ::chmod(QFile::encodeName(support).constData(), 0755);
    // This time the folder exists with mode 0755, so the mode must be set on an existing folder
    // too, not just at creation.
    Paths::makeSupport(dev);
    EXPECT_EQ(modeOf(support), 0700u);
}

TEST_F(PathsTest, MakeSupportThrowsWhenAFileStandsInTheWay)
{
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // First the root itself is a regular file, then the root lies below one. No folder can be made
    // under a file, so both have to throw.
    EXPECT_THROW(Paths::makeSupport(Paths::Root(path(QStringLiteral("blocker")))), std::system_error);
    EXPECT_THROW(Paths::makeSupport(Paths::Root(path(QStringLiteral("blocker/below")))), std::system_error);
}

TEST_F(PathsTest, OlderSettingsAreAdoptedOnceAndNeverWithARoot)
{
    const QString oldPath = JsonDefaultsStore::standardPath(QString::fromLatin1(BuildConfig::oldAppId));
    const QString newPath = JsonDefaultsStore::standardPath(QString::fromLatin1(BuildConfig::appId));
    ASSERT_TRUE(JsonDefaultsStore::write(oldPath, {{QStringLiteral("finish"), QStringLiteral("slate")}}));

    // Runs while the old file exists and the new one does not, so a wrongful adoption would show
    // as a new file.
    Paths::adoptOldDefaults(Paths::Root(path(QStringLiteral("root"))));
    EXPECT_FALSE(QFile::exists(newPath)) << "a development root never adopts";

    Paths::adoptOldDefaults(Paths::Root());
    ASSERT_EQ(JsonDefaultsStore::read(newPath)->value(QStringLiteral("finish")), QStringLiteral("slate"));

    // Three different values tell the outcomes apart: cream means the current setting was kept,
    // terracotta that the old file was adopted again, slate that the change was lost.
    JsonDefaultsStore current(newPath);
    current.setValue(QStringLiteral("finish"), QStringLiteral("cream"));
    JsonDefaultsStore::write(oldPath, {{QStringLiteral("finish"), QStringLiteral("terracotta")}});
    Paths::adoptOldDefaults(Paths::Root());
    EXPECT_EQ(JsonDefaultsStore::read(newPath)->value(QStringLiteral("finish")), QStringLiteral("cream"));
}

TEST_F(PathsTest, NoOlderSettingsMeansNothingIsWritten)
{
    Paths::adoptOldDefaults(Paths::Root());
    EXPECT_FALSE(QFile::exists(JsonDefaultsStore::standardPath(QString::fromLatin1(BuildConfig::appId))));
}

} // namespace
