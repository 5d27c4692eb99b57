#include "Scratch.h"

#include "files/PdfModule.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

TEST(PdfModule, TheReaderComesFromTheModuleAndDrawsTheFirstPageToFit)
{
    const PdfModule module;
    const PdfPageReader* reader = module.reader();
    ASSERT_NE(reader, nullptr);
    Scratch folder;
    const QByteArray pdf = Scratch::read(folder.pdf(QStringLiteral("three pages.pdf"), 3));

    const std::optional<PdfPageReader::FirstPage> page = reader->firstPage(pdf, QSize(100, 80));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageCount, 3);
    // A4 at twice its size in points, shrunk into 100 × 80 by its height.
    EXPECT_EQ(page->image.height(), 80);
    EXPECT_LT(page->image.width(), 100);
    EXPECT_EQ(QColor(page->image.pixel(1, 1)), QColor(Qt::white)) << "drawn on white paper";
    EXPECT_EQ(PdfModule(module).reader(), reader) << "a copy shares the loading";
}

TEST(PdfModule, BytesThatAreNoPdfHaveNoPage)
{
    const PdfPageReader* reader = PdfModule().reader();
    ASSERT_NE(reader, nullptr);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("%PDF-1.4\n") + QByteArray(2039, 'x'), QByteArray("plain text")})
        EXPECT_FALSE(reader->firstPage(bytes, QSize(100, 100))) << bytes.left(16).toStdString();
}

// What cannot be had is a sentence, never a reader: the preview then shows a PDF by its details.
TEST(PdfModule, AMissingModuleOrOneOfAnotherKindIsRefusedWithASentence)
{
    const struct {
        QString module;
        QString says;
    } cases[] = {
        {QStringLiteral("tavelin-no-such-module"), QStringLiteral("The PDF module could not be loaded")},
        // One of Qt's own plugins, found the same way: a library of another interface.
        {QStringLiteral("imageformats/qgif"), QStringLiteral("holds no PDF page reader")},
    };
    for (const auto& c : cases) {
        const std::variant<const PdfPageReader*, QString> loaded = PdfModule::load(c.module);
        ASSERT_TRUE(std::holds_alternative<QString>(loaded)) << c.module.toStdString();
        EXPECT_TRUE(std::get<QString>(loaded).contains(c.says)) << std::get<QString>(loaded).toStdString();
        EXPECT_EQ(PdfModule(c.module).reader(), nullptr) << c.module.toStdString();
    }
}

} // namespace
