/*
 * Plays drags onto the grid's viewport and the tabs and checks what ends up on disk. Binders and
 * papers are put on disk first, and settle() brings the store up to date before a tab is looked up
 * or a binder opened. drop() then sends an enter and a drop event and returns how they were
 * answered. The filing finishes later, so waitForFiling() comes before the disk is checked; the
 * refused drop and the highlight test file nothing and do not wait.
 */
#include "BrowserWindowFixture.h"

#include "browser/IncomingDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// Drops played with real QMimeData and real files onto the grid and the tabs.
class IncomingDropTest : public BrowserWindowFixture {
protected:
    struct Dropped {
        bool enterAccepted;
        bool dropAccepted;
        Qt::DropAction action;
    };

    // Drags the data onto the widget and drops it, with the modifiers held at the drop.
    static Dropped drop(QWidget& target, const QMimeData& data, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = target.rect().center();
        // The enter has to go first: QApplication hands a drop to the widget that accepted the
        // drag before it. The event keeps a bare pointer to the data, which must outlive both
        // sends.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&target, &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        // A source asking for a move must still be told it was a copy.
        dropped.setDropAction(Qt::MoveAction);
        // sendEvent() returns after the handlers have run, so the flags and the action can be read
        // straight away.
        QApplication::sendEvent(&target, &dropped);
        return {enter.isAccepted(), dropped.isAccepted(), dropped.dropAction()};
    }

    // Callers pass the result as a temporary that dies at the end of the statement calling drop(),
    // before waitForFiling(). What the filing needs must therefore be taken from the data while
    // the drop event is handled.
    static std::unique_ptr<QMimeData> files(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

    // Waits until the drop has been read and filed.
    void waitForFiling()
    {
        // A status that is already set ends the wait at once, so this tells of one filing per
        // test. A timeout fails the test but returns from this helper alone; the caller's checks
        // still run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return browser.status().has_value(); }, 10000))
            << "the filing reports in the footer";
    }

    BinderTab& tabNamed(const QString& title) const
    {
        for (BinderTab* tab : view().tabs()) {
            if (tab->look().title == title)
                return *tab;
        }
        // A reference cannot be null, so a missing title throws, which GoogleTest reports as a
        // failure of the running test.
        throw std::runtime_error("no such tab");
    }
};

TEST_F(IncomingDropTest, FilesDroppedOnTheGridAreMovedIntoTheShownFolder)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    const QString source = onDesk(QStringLiteral("bill.pdf"));
    settle();
    // With Tax open, the grid stands for that binder, so bill.pdf is expected in Tax and not at
    // the top of the papers folder.
    browser.open(tax);

    const Dropped result = drop(*grid().viewport(), *files({source}));
    EXPECT_TRUE(result.enterAccepted);
    EXPECT_TRUE(result.dropAccepted);
    EXPECT_EQ(result.action, Qt::CopyAction) << "the source never deletes on our word: we move files ourselves";
    waitForFiling();
    EXPECT_TRUE(QFile::exists(tax + QStringLiteral("/bill.pdf")));
    EXPECT_FALSE(QFile::exists(source)) << "without Ctrl the file is moved";
    EXPECT_EQ(browser.dropHighlight(), std::nullopt);
}

TEST_F(IncomingDropTest, CtrlAtTheMomentOfTheDropCopies)
{
    // No binder is opened here, so the target is the papers folder itself.
    const QString source = onDesk(QStringLiteral("bill.pdf"));
    // Ctrl is held in the drop event only: by the time the item has been read no key is down.
    const Dropped result = drop(*grid().viewport(), *files({source}), Qt::ControlModifier);
    EXPECT_TRUE(result.dropAccepted);
    waitForFiling();
    EXPECT_TRUE(QFile::exists(papers() + QStringLiteral("/bill.pdf")));
    EXPECT_TRUE(QFile::exists(source)) << "a copy leaves the source";
}

TEST_F(IncomingDropTest, TextDroppedOnATabBecomesANoteInThatBinder)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    settle();
    // Pins the starting point, so that the same check at the end proves the drop did not switch to
    // Tax.
    ASSERT_EQ(browser.current(), std::nullopt);
    QMimeData text;
    text.setText(QStringLiteral("Call the accountant\nabout the return"));

    const Dropped result = drop(tabNamed(QStringLiteral("Tax")), text);
    EXPECT_TRUE(result.dropAccepted);
    waitForFiling();
    const QStringList names = Scratch::names(tax);
    // The first line of the text gives the file name: "Call the accountant" plus ".txt", without
    // "about the return".
    EXPECT_TRUE(names.contains(QStringLiteral("Call the accountant.txt"))) << names.join(u',').toStdString();
    EXPECT_EQ(browser.current(), std::nullopt) << "a drop on a tab does not open it";
}

TEST_F(IncomingDropTest, AFileDroppedOnTheInboxTabLeavesTheBinder)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    const QString paper = addPaper(QStringLiteral("a.pdf"), tax);
    settle();
    browser.open(tax);
    EXPECT_TRUE(drop(tabNamed(QStringLiteral("Inbox")), *files({paper})).dropAccepted);
    waitForFiling();
    EXPECT_TRUE(QFile::exists(papers() + QStringLiteral("/a.pdf")));
    EXPECT_FALSE(QFile::exists(paper));
}

TEST_F(IncomingDropTest, AnUnreadableDropIsRefusedAndNothingIsLost)
{
    // Taken before the drop, so that the comparison at the end notices a name added as well as one
    // removed.
    const QStringList before = Scratch::names(papers());
    QMimeData unknown;
    unknown.setData(QStringLiteral("application/x-nothing-we-know"), "bytes");

    QSignalSpy read(&grid().drop(), &IncomingDrop::dropRead);
    const Dropped result = drop(*grid().viewport(), unknown);
    EXPECT_FALSE(result.enterAccepted);
    EXPECT_FALSE(result.dropAccepted) << "the source keeps its data";
    EXPECT_EQ(browser.dropHighlight(), std::nullopt);
    EXPECT_EQ(read.count(), 0);
    EXPECT_EQ(Scratch::names(papers()), before);
    EXPECT_EQ(browser.status(), std::nullopt);
}

TEST_F(IncomingDropTest, ADragHighlightsItsTargetUntilItLeaves)
{
    addBinder(QStringLiteral("Tax"));
    settle();
    // Held in a variable because two enter events point to it. They are sent by hand, since drop()
    // would go on to drop the file.
    const auto data = files({onDesk(QStringLiteral("a.pdf"))});
    BinderTab& tab = tabNamed(QStringLiteral("Tax"));
    QDragEnterEvent enter(tab.rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&tab, &enter);
    EXPECT_TRUE(tabNamed(QStringLiteral("Tax")).look().highlighted);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&tab, &leave);
    EXPECT_FALSE(tabNamed(QStringLiteral("Tax")).look().highlighted);
    EXPECT_EQ(browser.dropHighlight(), std::nullopt);

    // Over the tiles the grid itself is the target.
    QDragEnterEvent overGrid(grid().viewport()->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(grid().viewport(), &overGrid);
    // gridTarget is a value of its own, so a highlighted grid differs from no highlight at all.
    EXPECT_EQ(browser.dropHighlight(), BrowserModel::gridTarget);
}

} // namespace
