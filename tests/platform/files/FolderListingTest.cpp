#include "platform/files/FolderListing.h"

#include "platform/files/OwnedFd.h"

#include "../../files/Scratch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

class FolderListingTest : public ::testing::Test {
protected:
    std::optional<FolderListing> list(const QString& relative) const
    {
        const OwnedFd folder(::open(QFile::encodeName(scratch.path(relative)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        return FolderListing::read(folder.get(), 4);
    }

    Scratch scratch;
};

// Each listed name is found with its own kind, whatever its bytes, and only a whole name matches:
// the names share one buffer, so a name that is the start of another, or another with the same
// start, must not answer for it.
TEST_F(FolderListingTest, FindsEachWholeNameWithItsKind)
{
    scratch.write(QStringLiteral("from/a"));
    scratch.write(QStringLiteral("from/ab.pdf"));
    scratch.write(QStringLiteral("from/Résumé ✓.pdf"));
    scratch.folder(QStringLiteral("from/abc"));
    ASSERT_EQ(::symlink("abc", QFile::encodeName(scratch.path(QStringLiteral("from/b"))).constData()), 0);
    for (int i = 0; i < 500; ++i)
        scratch.write(QStringLiteral("from/paper %1.txt").arg(i));
    const std::optional<FolderListing> listing = list(QStringLiteral("from"));
    ASSERT_TRUE(listing);

    const struct {
        QByteArray name;
        std::optional<unsigned char> type;
    } cases[] = {
        {"a", DT_REG},
        {"ab.pdf", DT_REG},
        {QFile::encodeName(QStringLiteral("Résumé ✓.pdf")), DT_REG},
        {"abc", DT_DIR},
        {"b", DT_LNK},
        {"paper 0.txt", DT_REG},
        {"paper 499.txt", DT_REG},
        {"ab", std::nullopt},
        {"abc.pdf", std::nullopt},
        {"paper 500.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(listing->typeOf(item.name), item.type) << item.name.constData();
}

// A folder that cannot be opened for reading gives no listing, and an empty one lists no name.
TEST_F(FolderListingTest, AnUnreadableFolderGivesNoListing)
{
    EXPECT_FALSE(FolderListing::read(-1, 4));
    scratch.folder(QStringLiteral("empty"));
    const std::optional<FolderListing> listing = list(QStringLiteral("empty"));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->typeOf("paper.pdf"), std::nullopt);
}

} // namespace
