/*
 * Runs the stretch of drops, overflow and menu moves against a live application and checks the
 * lines it writes and the papers it leaves. A test calls start(), arranges the papers folder and
 * then calls runStretch(), which reloads the store so that it knows those files before the steps
 * begin. One test covers the whole stretch, one silences the reason for a refusal, and a small
 * table covers the menu steps when the paper or the binder is absent.
 */
#include "ScenarioFixture.h"

#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/CabinetBubbles.h"
#include "dev/Runner.h"
#include "dev/ScenarioDrops.h"
#include "files/ShelfStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

#include <functional>
#include <ostream>

namespace {

// The second stretch over a live application past its first run: the starter binders made and a
// "Resume.pdf" in the Inbox, as the opening stretch leaves them.
class ScenarioDropsTest : public ScenarioFixture {
protected:
    // Runs before start(), so the launch already finds these first-time flags set.
    ScenarioDropsTest()
    {
        prefs.setFirstRunDone(true);
        prefs.setFirstDropDone(true);
        prefs.setLockerOfferDone(true);
    }

    void putAwayResume() const
    {
        // Opening for writing creates an empty file, which closes when the helper returns.
        QFile file(QDir(papers()).filePath(QStringLiteral("Resume.pdf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void runStretch()
    {
        // The tests write into the folder directly; this makes the store list those files before
        // the first step.
        QCoro::waitFor(delegate.model()->shelf().reload(false));
        QCoro::waitFor(ScenarioDrops::run(*runner));
    }

    QStringList linesOf(const QString& id) const
    {
        QStringList found;
        for (const QString& line : runner->lines()) {
            // A line has two spaces on either side of its id, so the same letters inside a step's
            // text do not match.
            if (line.contains(QStringLiteral("  ") + id + QStringLiteral("  ")))
                found.append(line);
        }
        return found;
    }

    QStringList inbox() const
    {
        QStringList names;
        for (const ShelfFile& file : delegate.model()->shelf().files())
            names.append(file.name);
        return names;
    }
};

TEST_F(ScenarioDropsTest, TextPictureAndLinkBecomePapersAHiddenFileStaysOutAndTheMenuMovesAPaperThereAndBack)
{
    start();
    putAwayResume();
    runStretch();

    const QStringList expected{
        "PASS  E23  text dropped in becomes a note (\u201cWi-Fi- Vettik_5G.txt\u201d)",
        "PASS  E23  a picture dropped in becomes a PNG",
        "PASS  E23  a link dropped in becomes a .webloc",
        "PASS  E23  a hidden file is refused with a reason",
        "PASS  E09  60 more papers: overflow tag shows the rest",
        "PASS  E10  menu: Move to \u203a Work files the paper",
        "PASS  E10  menu: Move to \u203a Inbox brings it back",
    };
    // Compared as one text, so that a failure prints the lines in readable form.
    EXPECT_EQ(runner->lines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    const QDir out(scratch.filePath(QStringLiteral("out")));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("01-open-text-picture-link.png"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("02-open-overflow.png"))));

    // What the later stretches find: the dropped papers in the Inbox, the hidden file left where it was.
    const QStringList names = inbox();
    for (const char* name : {"Wi-Fi- Vettik_5G.txt", "Quorvane.webloc", "Resume.pdf", "Screenshot 2026-10-11 at 9.60.png"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // Just the 60 added papers carry this word; the dropped picture was given a name without it.
    EXPECT_EQ(names.filter(QStringLiteral("Screenshot ")).size(), 60);
    // Refused means left alone: still on the desk, with no copy among the papers.
    EXPECT_TRUE(QFile::exists(QDir(runner->desk()).filePath(QStringLiteral(".env"))));
    EXPECT_FALSE(QFile::exists(QDir(papers()).filePath(QStringLiteral(".env"))));
    EXPECT_GT(ShelfLayout::shelves(delegate.model()->shelf().files()).overflow, 0);
}

TEST_F(ScenarioDropsTest, AHiddenFileRefusedWithoutItsReasonFailsItsCheck)
{
    start();
    putAwayResume();
    // An application that keeps the file out but says nothing about it.
    CabinetBubbles& bubbles = delegate.model()->bubbles();
    // Runs inside the signal itself, so the message is gone before the stretch can look at it.
    // Should clearing it signal again, the empty message fails the first condition and the nesting
    // ends.
    QObject::connect(&bubbles, &CabinetBubbles::messageChanged, &bubbles, [&bubbles] {
        if (bubbles.message() && bubbles.message()->text.contains(QStringLiteral("hidden file")))
            bubbles.setMessage(std::nullopt);
    });
    runStretch();

    // Nothing follows the dash, as there was no message left to quote.
    EXPECT_TRUE(linesOf(QStringLiteral("E23")).contains(QStringLiteral("FAIL  E23  a hidden file is refused with a reason  \u2014 ")));
    EXPECT_TRUE(QFile::exists(QDir(runner->desk()).filePath(QStringLiteral(".env"))));
}

struct MenuCase {
    const char* name;
    // Arranges the papers folder after the launch and before the stretch.
    std::function<void(const QString& papers)> shape;
    // The E10 lines expected; empty when the menu steps are to write nothing.
    QStringList lines;
};

void PrintTo(const MenuCase& menuCase, std::ostream* out)
{
    *out << menuCase.name;
}

// The fixture does not derive from TestWithParam, so the parameter comes in through the interface
// class.
class ScenarioDropsMenu : public ScenarioDropsTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(ScenarioDropsMenu, WritesOnlyWhatItCouldDo)
{
    start();
    // Has to stand between the two calls: the launch comes first so that the Work folder can be
    // taken away after it, and the reload in runStretch() then picks up the change.
    GetParam().shape(papers());
    runStretch();
    EXPECT_EQ(linesOf(QStringLiteral("E10")).join(u'\n').toStdString(), GetParam().lines.join(u'\n').toStdString());
}

// Without the paper there is nothing to move and no line is written; with the paper but no Work
// binder there is one FAIL and no line for the moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioDropsMenu,
    testing::Values(
        MenuCase{"NoResumeInTheInbox", [](const QString&) {}, {}},
        MenuCase{"NoWorkBinder",
                 [](const QString& papers) {
                     QFile resume(QDir(papers).filePath(QStringLiteral("Resume.pdf")));
                     (void)resume.open(QIODevice::WriteOnly);
                     // Takes the folder together with its contents; a plain rmdir() refuses one
                     // that is not empty.
                     QDir(QDir(papers).filePath(QStringLiteral("Work"))).removeRecursively();
                 },
                 {"FAIL  E10  menu: Move to \u203a Work exists  \u2014 "}}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

} // namespace
