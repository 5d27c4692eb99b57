/*
 * Drives a running Tavelin from outside with real clicks and keys, and checks which preview
 * windows appear, which window holds the keyboard and which libraries the process has mapped. Each
 * test has its papers on disk before it calls launch, selects one by a click, moves the pointer
 * away and presses Space. Windows are found by process id and exact title, then followed by their
 * id, while the kernel's map list shows what has been loaded.
 */
#include "SeamFixture.h"

#include "cabinet/model/Hit.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace seam;

// Tavelin's release build in a scratch root holding one paper.
class PreviewSeamTest : public SeamFixture {
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        write(paper(), "Two coffees, one croissant.\n");
    }

    QString paper() const { return papers() + QStringLiteral("/Receipt.txt"); }

    // Tavelin's visible windows with this exact title.
    QStringList windowsNamed(const QString& title) const
    {
        // With --all a window must match both the process id and the name; xdotool's default
        // accepts either. The name is a regular expression, so the title is escaped and anchored:
        // the dot in Receipt.txt matches only a dot. A failed search gives an empty list, just as
        // no match does.
        const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(tavelin.pid()), QStringLiteral("--name"),
                                    u'^' + QRegularExpression::escape(title) + u'$'});
        return found ? QString::fromUtf8(*found).split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }

    // A window that is gone yields no such line, so it counts as hidden just as an unmapped one
    // does.
    static bool viewable(const QString& window)
    {
        return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
            .value_or(QByteArray())
            .contains("Map State: IsViewable");
    }

    // The files the running Tavelin has mapped, from the kernel's own list.
    QByteArray mapped() const { return read(QStringLiteral("/proc/%1/maps").arg(tavelin.pid())); }

    // The output ends in a newline, which has to go before the id can equal one from windowsNamed
    // or panelId.
    static QString focused() { return QString::fromLatin1(xdotool({QStringLiteral("getwindowfocus")}).value_or(QByteArray()).trimmed()); }
};

TEST_F(PreviewSeamTest, SpaceOnAClickedPaperShowsItInAWindowOfItsOwnAndSpaceAgainHidesIt)
{
    launch();
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Tavelin")).size() == 1; }))
        << "the cabinet's panel comes up";
    const QString panelWindow = windowsNamed(QStringLiteral("Tavelin")).first();
    ASSERT_EQ(panelWindow, panelId);

    const auto isPaper = [&](const Hit& hit) { return hit.kind == Hit::Kind::file && hit.path == paper(); };
    // The click has been handled once the paper shows selected with the pointer away from it.
    ASSERT_TRUE(selectInCabinet(isPaper)) << "the click selects the paper";
    // Here the wait is meant to run out: the check holds only if no preview shows for the full
    // 1500 ms.
    EXPECT_FALSE(eventually([&] { return !windowsNamed(QStringLiteral("Receipt.txt")).isEmpty(); }, 1500))
        << "a click alone previews nothing";
    // Off the cabinet, so that Space previews what the click selected, not what the pointer is over.
    ASSERT_TRUE(pointTo(away()));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Receipt.txt")).size() == 1; }))
        << "Space shows a window of Tavelin named after the paper";
    const QString preview = windowsNamed(QStringLiteral("Receipt.txt")).first();
    EXPECT_NE(preview, panelId);
    EXPECT_TRUE(viewable(preview));
    EXPECT_TRUE(eventually([&] { return focused() == preview; })) << "the preview has the keyboard";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    EXPECT_TRUE(eventually([&] { return !viewable(preview); })) << "Space again hides it";
    EXPECT_TRUE(eventually([&] { return focused() == panelId; })) << "the cabinet has the keyboard back";

    // This key reaches the cabinet only because the focus has returned to it. The check uses the
    // first preview's id, so the same window must come back, not a new one.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    EXPECT_TRUE(eventually([&] { return viewable(preview); })) << "and Space on the cabinet shows it once more";
}

// Qt's PDF library costs every start its loading: it comes with the module beside the executable,
// and only once a PDF is previewed.
TEST_F(PreviewSeamTest, APdfsPreviewLoadsThePdfModuleThatTheStartLeftOut)
{
    const QString scan = papers() + QStringLiteral("/Scan.pdf");
    {
        // The painter is destroyed before the writer, and both at the end of this block, so the
        // PDF is complete on disk before Tavelin starts.
        QPdfWriter writer(scan);
        QPainter painter(&writer);
        painter.fillRect(QRect(painter.viewport().center(), QSize(400, 400)), Qt::black);
    }
    launch();
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Tavelin")).size() == 1; }))
        << "the cabinet's panel comes up";
    // An unreadable map list would let the two absence checks below pass for nothing; finding a
    // library that is surely loaded rules that out.
    ASSERT_TRUE(mapped().contains("libQt6Widgets.so")) << "the maps are read";
    EXPECT_FALSE(mapped().contains("libQt6Pdf.so"));
    EXPECT_FALSE(mapped().contains("tavelin-pdf.so"));

    ASSERT_TRUE(selectInCabinet([&](const Hit& hit) { return hit.kind == Hit::Kind::file && hit.path == scan; }));
    ASSERT_TRUE(pointTo(away()));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Scan.pdf")).size() == 1; }))
        << "Space shows the PDF's preview";
    EXPECT_TRUE(eventually([&] { return mapped().contains("libQt6Pdf.so"); })) << "its module, found beside the executable";
    EXPECT_TRUE(mapped().contains("tavelin-pdf.so"));
}

} // namespace
