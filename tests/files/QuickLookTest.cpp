/*
 * Tests the preview's two halves against real files laid out in a temporary folder. The loading
 * tests call a load that returns its result directly, then check which kind of content a path
 * gives: a picture, text, a PDF's first page or plain details. The controller tests drive toggle,
 * follow and hide on paths, and count the signals that come back. The controller's content arrives
 * later than the call that asked for it, so those tests run the event loop until it is there,
 * while path and visibility are checked at once.
 */
#include "files/PdfModule.h"
#include "files/PreviewContent.h"
#include "files/QuickLookController.h"

#include "FifoGuard.h"
#include "Scratch.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PreviewTest : public ::testing::Test {
protected:
    Scratch folder;
    // One module serves the loads of a test, so two PDFs loaded in a row go through the same
    // instance.
    const PdfModule pdf;

    PreviewContent load(const QString& path) const { return PreviewContent::load(path, pdf); }
};

// Looks at every fourth pixel in both directions, so the result is about a sixteenth of the real
// number: a black square of 120 by 120 pixels counts as 30 × 30 = 900. A grey level under 64 of
// 255 is dark.
int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            dark += qGray(image.pixel(x, y)) < 64;
    return dark;
}

TEST_F(PreviewTest, LoadsPicturesTextsAndDetails)
{
    const PreviewContent image = load(folder.picture(QStringLiteral("small.png"), {40, 30}, Qt::red));
    EXPECT_EQ(image.kind, PreviewContent::Kind::image);
    EXPECT_EQ(image.image.size(), QSize(40, 30));

    // Too wide, so it is scaled by 1600 / 4000 = 0.4 in both directions, which makes the height
    // 400 and keeps the proportions.
    const PreviewContent large = load(folder.picture(QStringLiteral("large.png"), {4000, 1000}, Qt::blue));
    EXPECT_EQ(large.kind, PreviewContent::Kind::image);
    EXPECT_EQ(large.image.size(), QSize(1600, 400));

    const PreviewContent text = load(folder.write(QStringLiteral("note.txt"), "Shopping list\nmilk\n"));
    EXPECT_EQ(text.kind, PreviewContent::Kind::text);
    EXPECT_EQ(text.text, QStringLiteral("Shopping list\nmilk\n"));
    EXPECT_FALSE(text.textCut);

    // Plain ASCII on purpose: one byte becomes one character, so the length of the text can be
    // compared with a limit given in bytes.
    const PreviewContent huge = load(folder.write(QStringLiteral("huge.txt"), QByteArray(PreviewContent::maxTextBytes * 3, 'a')));
    EXPECT_EQ(huge.kind, PreviewContent::Kind::text);
    EXPECT_TRUE(huge.textCut);
    EXPECT_EQ(huge.text.size(), PreviewContent::maxTextBytes);

    // The suffix promises a picture but the bytes do not decode. The result is the details, not an
    // error and not the bytes shown as text.
    const PreviewContent fake = load(folder.write(QStringLiteral("fake.png"), "not a picture at all"));
    EXPECT_EQ(fake.kind, PreviewContent::Kind::info);

    // The header takes 9 bytes and the filling 2039, which gives the 2048 checked below. A header
    // alone is no readable PDF, so this too falls back to the details.
    const PreviewContent other = load(folder.write(QStringLiteral("report.pdf"), "%PDF-1.4\n" + QByteArray(2039, 'x')));
    EXPECT_EQ(other.kind, PreviewContent::Kind::info);
    EXPECT_EQ(other.name, QStringLiteral("report.pdf"));
    EXPECT_EQ(other.size, 2048);
    EXPECT_FALSE(other.kindName.isEmpty());
    EXPECT_FALSE(other.iconName.isEmpty());

    // A folder has no size of its own to show; -1 says so, where 0 would mean an empty file.
    const PreviewContent folderContent = load(folder.path());
    EXPECT_EQ(folderContent.kind, PreviewContent::Kind::info);
    EXPECT_EQ(folderContent.size, -1);

    // Nothing was ever made at this path. The name comes from the path itself, so it is known even
    // without a file.
    const PreviewContent missing = load(folder.path(QStringLiteral("gone.txt")));
    EXPECT_EQ(missing.kind, PreviewContent::Kind::info);
    EXPECT_EQ(missing.name, QStringLiteral("gone.txt"));
}

TEST_F(PreviewTest, ToggleShowsSwitchesAndHides)
{
    const QString a = folder.write(QStringLiteral("a.txt"), "a");
    const QString b = folder.write(QStringLiteral("b.txt"), "b");
    QuickLookController controller;
    QSignalSpy presented(&controller, &QuickLookController::presented);
    // Counts changes of visibility only: going from a to b raises the presented count to 2 and
    // leaves this one at 1.
    QSignalSpy shown(&controller, &QuickLookController::shownChanged);
    EXPECT_FALSE(controller.path());

    controller.toggle(a);
    EXPECT_TRUE(controller.isShown());
    EXPECT_EQ(controller.path(), a);
    EXPECT_EQ(presented.count(), 1);

    controller.toggle(b);
    EXPECT_TRUE(controller.isShown()) << "another paper switches without closing";
    EXPECT_EQ(controller.path(), b);
    EXPECT_EQ(presented.count(), 2);
    EXPECT_EQ(shown.count(), 1);

    controller.toggle(b);
    EXPECT_FALSE(controller.isShown());
    EXPECT_EQ(controller.path(), b) << "the last paper is kept";

    controller.toggle(b);
    EXPECT_TRUE(controller.isShown()) << "the same paper shows again while hidden";
    EXPECT_EQ(presented.count(), 3);

    // The counts above needed no waiting, but the content does: it is filled in while the event
    // loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().kind == PreviewContent::Kind::text; }, 5000));
    EXPECT_EQ(controller.content().text, QStringLiteral("b"));
}

TEST_F(PreviewTest, APdfShowsItsFirstPageFromMemoryAndLeavesNothingOnDisk)
{
    // Where a copy or a thumbnail would go.
    // Both folders exist, so a copy made there would succeed and stay behind to be seen.
    QTemporaryDir elsewhere;
    const QStringList places{QStringLiteral("tmp"), QStringLiteral("cache")};
    for (const QString& place : places)
        ASSERT_TRUE(QDir(elsewhere.path()).mkdir(place));
    // Both variables are set before a PDF is made or loaded, so code that asks for the temporary
    // or cache folder is led to the two empty ones.
    const ScopedEnv temp("TMPDIR", QFile::encodeName(elsewhere.filePath(QStringLiteral("tmp"))));
    const ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(elsewhere.filePath(QStringLiteral("cache"))));
    const QString two = folder.pdf(QStringLiteral("two pages.pdf"), 2);
    const QString one = folder.pdf(QStringLiteral("one page.pdf"), 1);

    const PreviewContent content = load(two);
    EXPECT_EQ(content.kind, PreviewContent::Kind::pdf);
    EXPECT_EQ(content.pageCount, 2);
    // Stops the test here if there is no image, as the pixel checks below need one.
    ASSERT_FALSE(content.image.isNull());
    EXPECT_LE(content.image.width(), PreviewContent::maxImageSize.width());
    EXPECT_LE(content.image.height(), PreviewContent::maxImageSize.height());
    // The square sits in the middle of the page, so a pixel near the corner shows the background
    // and the centre shows the drawing.
    EXPECT_EQ(QColor(content.image.pixel(2, 2)), QColor(Qt::white)) << "drawn on white paper";
    EXPECT_EQ(QColor(content.image.pixel(content.image.rect().center())), QColor(Qt::black)) << "the page's own drawing";
    EXPECT_GT(darkPixels(content.image), 20);
    EXPECT_EQ(load(one).pageCount, 1);

    for (const QString& place : places)
        EXPECT_EQ(QDir(elsewhere.filePath(place)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList())
            << place.toStdString();
    // The listing is sorted by name, so the expected order is not the order in which the two were
    // made.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("one page.pdf"), QStringLiteral("two pages.pdf")}));
}

TEST_F(PreviewTest, WhatIsNoOrdinaryFileIsShownByItsDetailsWithoutWaitingOnIt)
{
    // The suffixes would lead to the picture, PDF and text readers, and the last name has none, so
    // each way in is tried.
    for (const QString& name : {QStringLiteral("photo.png"), QStringLiteral("scan.pdf"), QStringLiteral("note.txt"),
                               QStringLiteral("plain")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.path(name);
        // Opening a FIFO to read normally blocks until someone opens it to write. The guard has to
        // live through the load, and its count of rescues must stay at zero.
        const FifoGuard fifo(path, std::chrono::milliseconds(1500));
        ASSERT_TRUE(fifo.made());
        const PreviewContent content = load(path);
        EXPECT_EQ(content.kind, PreviewContent::Kind::info);
        EXPECT_EQ(content.name, name);
        EXPECT_EQ(content.size, -1);
        EXPECT_EQ(fifo.rescues(), 0) << "the preview waited on a FIFO";
        QFile::remove(path);
    }
}

TEST_F(PreviewTest, FollowingSwitchesAnOpenPreviewOnlyAndClosingLetsGoOfWhatWasRead)
{
    const QString a = folder.write(QStringLiteral("a.txt"), "secret a");
    const QString b = folder.write(QStringLiteral("b.txt"), "b");
    QuickLookController controller;
    QSignalSpy presented(&controller, &QuickLookController::presented);

    // Following while closed does not even remember the path, so a later look at it still finds
    // none.
    controller.follow(a);
    EXPECT_FALSE(controller.isShown()) << "a closed preview stays closed";
    EXPECT_FALSE(controller.path());

    controller.toggle(a);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().text == QStringLiteral("secret a"); }, 5000));
    controller.follow(b);
    EXPECT_TRUE(controller.isShown());
    EXPECT_EQ(controller.path(), b);
    EXPECT_EQ(presented.count(), 1) << "following never takes the keyboard";
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().text == QStringLiteral("b"); }, 5000));

    // Hiding straight after following leaves no turn of the event loop in between, so the reading
    // of a can still be running when the preview closes.
    controller.follow(a);
    controller.hide();
    EXPECT_EQ(controller.content().kind, PreviewContent::Kind::none);
    EXPECT_TRUE(controller.content().text.isEmpty()) << "nothing read stays behind a closed preview";
    // A reading that was under way ends and must not bring it back.
    QThreadPool::globalInstance()->waitForDone();
    // Runs what the finished worker may have queued for this thread. Without it a late result
    // could still be waiting and the check below would pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.content().kind, PreviewContent::Kind::none);
    EXPECT_EQ(controller.path(), a) << "the paper itself is kept for the next toggle";
}

} // namespace
