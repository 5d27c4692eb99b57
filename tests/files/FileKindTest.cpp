/*
 * Checks how a path and a folder flag become a file kind, and which badge text and tint belong to
 * each kind. The first test sends a table of paths through fileKindOf; it creates none of them on
 * disk. The second walks allCases and uses each kind's numeric value as an index, so it pins the
 * order of the enumerators along with the texts and colours.
 */
#include "files/FileKind.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* path;
    bool isFolder;
    FileKind kind;
};

TEST(FileKindTest, KindsComeFromTheExtensionAndItsType)
{
    // Letter case does not matter: notes.MD is text just as a.txt is. An unknown extension, no
    // extension at all or a bare final dot gives other. The folder flag outranks the extension, so
    // /p/scan.pdf is a pdf when the flag is false and a folder when it is true.
    const KindCase cases[] = {
        {"/p/notes.MD", false, FileKind::text},
        {"/p/a.txt", false, FileKind::text},
        {"/p/a.text", false, FileKind::text},
        {"/p/clip.webloc", false, FileKind::link},
        {"/p/a.url", false, FileKind::link},
        {"/p/a.inetloc", false, FileKind::link},
        {"/p/a.doc", false, FileKind::document},
        {"/p/a.DOCX", false, FileKind::document},
        {"/p/a.pages", false, FileKind::document},
        {"/p/a.odt", false, FileKind::document},
        {"/p/a.rtf", false, FileKind::document},
        {"/p/page.html", false, FileKind::document},
        {"/p/data.json", false, FileKind::document},
        {"/p/table.csv", false, FileKind::document},
        {"/p/book.epub", false, FileKind::document},
        {"/p/scan.pdf", false, FileKind::pdf},
        {"/p/photo.jpg", false, FileKind::image},
        {"/p/photo.HEIC", false, FileKind::image},
        {"/p/logo.svg", false, FileKind::image},
        {"/p/sums.xlsx", false, FileKind::spreadsheet},
        {"/p/sums.xls", false, FileKind::spreadsheet},
        {"/p/sums.ods", false, FileKind::spreadsheet},
        {"/p/sums.numbers", false, FileKind::spreadsheet},
        {"/p/talk.key", false, FileKind::presentation},
        {"/p/talk.pptx", false, FileKind::presentation},
        {"/p/talk.odp", false, FileKind::presentation},
        {"/p/archive.tar.gz", false, FileKind::archive},
        {"/p/a.zip", false, FileKind::archive},
        {"/p/a.7z", false, FileKind::archive},
        {"/p/a.dmg", false, FileKind::archive},
        {"/p/song.mp3", false, FileKind::media},
        {"/p/clip.mov", false, FileKind::media},
        {"/p/clip.mkv", false, FileKind::media},
        {"/p/blob.xyzzy", false, FileKind::other},
        {"/p/README", false, FileKind::other},
        {"/p/notes.", false, FileKind::other},
        {"/p/Old stuff.2024", true, FileKind::folder},
        {"/p/scan.pdf", true, FileKind::folder},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(fileKindOf(QString::fromUtf8(c.path), c.isFolder), c.kind) << c.path;
}

TEST(FileKindTest, BadgesAndTintsFollowTheKindsInOrder)
{
    // Both arrays are indexed without a bounds check, so a new kind needs an entry in each at its
    // own position. Value 0 pairs PDF with #c9362d; the last two kinds have no badge text but
    // still have a tint.
    const std::array<const char*, 11> badges{"PDF", "TXT", "DOC", "IMG", "XLS", "KEY", "ZIP", "MOV", "URL", "", ""};
    const std::array<const char*, 11> tints{"#c9362d", "#6e5a48", "#2b5fd0", "#3b8c59", "#1e7b4f", "#d9822b",
                                            "#8a7350", "#7a4fb5", "#3f7f8c", "#d6ae5e", "#6e7681"};
    for (FileKind kind : allCases<FileKind>()) {
        const auto index = static_cast<std::size_t>(kind);
        EXPECT_EQ(badge(kind), QString::fromLatin1(badges[index])) << rawValue(kind).toStdString();
        EXPECT_EQ(tint(kind).name(), QString::fromLatin1(tints[index])) << rawValue(kind).toStdString();
        EXPECT_EQ(tint(kind).alphaF(), 1.0);
    }
}

} // namespace
