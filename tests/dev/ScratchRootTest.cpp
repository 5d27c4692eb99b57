/*
 * Checks the two guards around a scratch folder: ScratchRoot decides whether a folder may be used
 * as the root, and ScratchTree removes things below it. The tests build a pretend home, marked
 * folders and outside files in one temporary directory, so the real home isn't involved. The
 * refusal cases each set up one kind of root and look for the matching reason. The removal tests
 * then check what is gone and, just as much, what is still there.
 */
#include "dev/ScratchRoot.h"
#include "platform/files/ScratchTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Returns nothing because ASSERT_TRUE needs a void function. A failure ends only this helper, not
// the test that called it.
void createEmpty(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A base folder holding a pretend home, scratch folders and a folder outside every root.
struct ScratchFixture : testing::Test {
    QTemporaryDir base;
    QString home;

    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        home = path(QStringLiteral("users/me"));
        QDir().mkpath(home);
    }
    QString path(const QString& name) const { return base.filePath(name); }
    // Makes the folder together with its marker file, so the result passes the marker check.
    QString scratch(const QString& name) const
    {
        QDir().mkpath(path(name));
        createEmpty(path(name + QStringLiteral("/.tavelin-scratch")));
        return path(name);
    }
};

struct RefusalCase {
    const char* name;
    const char* reason; // a part of the sentence; nullptr when the folder is taken
};

// Takes the parameter through WithParamInterface because ScratchFixture already derives from
// testing::Test, which lets plain and parameterized tests share it.
class ScratchRootRefusal : public ScratchFixture, public testing::WithParamInterface<RefusalCase> {
protected:
    // The root each case names.
    QString rootOf(const std::string& name)
    {
        // The marker is put into home on purpose: the refusal then has to come from the folder
        // being home, not from a missing marker.
        if (name == "Home") {
            createEmpty(home + QStringLiteral("/.tavelin-scratch"));
            return home;
        }
        if (name == "Slash")
            return QStringLiteral("/");
        // The folder users holds users/me, the pretend home. It is marked too, so only its place
        // above home can refuse it.
        if (name == "AncestorOfHome") {
            createEmpty(path(QStringLiteral("users/.tavelin-scratch")));
            return path(QStringLiteral("users"));
        }
        // The link points at the marked home. The expected reason is the same as for home itself,
        // so the path has to be resolved before it is compared.
        if (name == "LinkIntoHome") {
            createEmpty(home + QStringLiteral("/.tavelin-scratch"));
            QFile::link(home, path(QStringLiteral("link")));
            return path(QStringLiteral("link"));
        }
        if (name == "NoMarker") {
            QDir().mkpath(path(QStringLiteral("plain")));
            return path(QStringLiteral("plain"));
        }
        if (name == "Missing")
            return path(QStringLiteral("missing"));
        // The folder is marked and lies away from home, so its owner is the only ground for
        // refusal. Changing the owner needs root and a user called nobody; without them the empty
        // answer makes the test skip. The null check stands before the lookup is used.
        if (name == "AnotherUsers") {
            const QString other = scratch(QStringLiteral("other"));
            const passwd* nobody = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nobody || ::chown(other.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return {};
            return other;
        }
        // Reached by MarkedScratch, the one case that must be accepted.
        return scratch(QStringLiteral("scratch"));
    }
};

TEST_P(ScratchRootRefusal, OnlyAMarkedFolderOfTheUserAwayFromHomeIsTaken)
{
    const QString root = rootOf(GetParam().name);
    if (root.isEmpty())
        GTEST_SKIP() << "giving a folder to another user needs root";
    // The option name is passed in because the sentence opens with it; the home is passed in so
    // that the pretend one is used.
    const auto refusal = ScratchRoot::refusal(root, QStringLiteral("--perf"), home);
    if (!GetParam().reason) {
        // The streamed text is evaluated only when the expectation fails, and then the optional
        // holds a value.
        EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
        return;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->startsWith(QStringLiteral("--perf "))) << refusal->toStdString();
    EXPECT_TRUE(refusal->contains(QString::fromUtf8(GetParam().reason))) << refusal->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roots, ScratchRootRefusal,
                         testing::Values(RefusalCase{"Home", "your home folder as TAVELIN_ROOT"},
                                         RefusalCase{"Slash", "your home folder is inside it"},
                                         RefusalCase{"AncestorOfHome", "your home folder is inside it"},
                                         RefusalCase{"LinkIntoHome", "your home folder as TAVELIN_ROOT"},
                                         RefusalCase{"NoMarker", "it holds no .tavelin-scratch file"},
                                         RefusalCase{"Missing", "to be an existing folder"},
                                         RefusalCase{"AnotherUsers", "it belongs to another user"},
                                         RefusalCase{"MarkedScratch", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three links lead out of the root: one deep inside a removed tree, one that is itself the thing
// to remove, and one on the way to it. The first two are unlinked with their targets left whole;
// the third makes the removal fail.
TEST_F(ScratchFixture, RemovalTakesLinksAwayWithoutEnteringThem)
{
    const QString root = scratch(QStringLiteral("scratch"));
    const QString outside = path(QStringLiteral("outside"));
    QDir().mkpath(outside + QStringLiteral("/Tavelin"));
    createEmpty(outside + QStringLiteral("/Tavelin/paper.pdf"));
    createEmpty(home + QStringLiteral("/keep.txt"));

    QDir().mkpath(root + QStringLiteral("/Desktop/deep"));
    createEmpty(root + QStringLiteral("/Desktop/deep/a.txt"));
    QFile::link(home, root + QStringLiteral("/Desktop/deep/home"));
    QFile::link(outside + QStringLiteral("/Tavelin"), root + QStringLiteral("/Tavelin"));
    QFile::link(outside, root + QStringLiteral("/Application Support"));

    EXPECT_TRUE(ScratchTree::remove(root, QStringLiteral("Desktop")));
    EXPECT_TRUE(ScratchTree::remove(root, QStringLiteral("Tavelin")));
    // The way to this one goes through a link: nothing is removed.
    EXPECT_FALSE(ScratchTree::remove(root, QStringLiteral("Application Support/Tavelin")));

    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Desktop")));
    // Asks about the link itself. exists() follows links, so it would also be false for a link
    // left behind whose target had been deleted.
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/Tavelin")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/Tavelin/paper.pdf")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/.tavelin-scratch")));
}

TEST_F(ScratchFixture, RemovalStaysBelowTheRoot)
{
    const QString root = scratch(QStringLiteral("scratch"));
    createEmpty(path(QStringLiteral("sibling.txt")));
    // Two paths climb out with "..", one starts with a slash, and the empty path and "." name the
    // root itself. In the last one, a/.. is back at the root and the next .. leaves it, which ends
    // at the sibling file.
    for (const QString& relative : {QStringLiteral("../sibling.txt"), QStringLiteral("/sibling.txt"), QString(),
                                    QStringLiteral("."), QStringLiteral("a/../../sibling.txt")})
        EXPECT_FALSE(ScratchTree::remove(root, relative)) << relative.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("sibling.txt"))));
    EXPECT_TRUE(QFileInfo::exists(root));
}

} // namespace
