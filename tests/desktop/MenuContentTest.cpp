/*
 * Checks the menu rows built from the model, first as plain entries and then as a filled QMenu. A
 * typical test sets up a state, builds the rows, finds one by its path of titles, calls its
 * handler and looks for the effect in the model, the preferences, the recorded requests or the
 * disk. Rows show the state at the time they are built, so they are built again after a change.
 * For a menu already filled, what counts is whether the structure changed: if not, its actions are
 * patched in place, otherwise it is rebuilt.
 */
#include "desktop/MenuContent.h"

#include "desktop/MenuAction.h"
#include "draw/Color.h"
#include "files/QuickLookController.h"

#include "../cabinet/model/ModelFixture.h"
#include "ScopedEnv.h"

#include <QMenu>
#include <QPointer>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The titles of a list of rows, "-" for a separator.
QStringList titles(const QList<MenuEntry>& entries)
{
    // Lists this level only; the rows of a submenu need a call with its children.
    QStringList list;
    for (const MenuEntry& entry : entries)
        list.append(entry.kind == MenuEntry::Kind::separator ? QStringLiteral("-") : entry.title);
    return list;
}

// The row at a path of titles: {"Decorate", "Finish", "Sage"}.
const MenuEntry* find(const QList<MenuEntry>& entries, const QStringList& path)
{
    // Matches the first title here and looks for the rest among that row's children: after
    // "Decorate", {"Finish", "Sage"} is left. The path must not be empty. The result points into
    // the given list, which has to outlive it; callers that pass a temporary use the result within
    // the same statement.
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item && entry.title == path.first())
            return path.size() == 1 ? &entry : find(entry.children, path.mid(1));
    }
    return nullptr;
}

// Every action of a shown menu and its submenus, in order.
QList<QAction*> allActions(const QMenu& menu)
{
    // A submenu's actions follow directly after the action that opens it, so two equal lists mean
    // the same actions in the same places at all depths.
    QList<QAction*> list;
    for (QAction* action : menu.actions()) {
        list.append(action);
        if (QMenu* sub = action->menu<QMenu*>())
            list.append(allActions(*sub));
    }
    return list;
}

// Compares with the text as the menu holds it, so an ampersand in a name has to be given doubled.
// The first match in menu order wins, and null means there is none.
QAction* actionTitled(const QMenu& menu, const QString& text)
{
    for (QAction* action : allActions(menu)) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The whole menu with the doors closed, the locker not set up and no updater.
const QStringList defaultRows{"Show Tavelin", "Open Doors", "-", "Set Up Locker…", "Browse Papers…",
                              "Open Tavelin Folder", "-", "Size", "Decorate", "-",
                              "Settings…", "Send Feedback…", "Quit Tavelin"};

} // namespace

class MenuContentTest : public ModelFixture {
protected:
    // Builds the rows anew on each call, so they reflect what the test has just changed.
    QList<MenuEntry> general() { return MenuContent::general(*model); }

    // Chooses the row at the path of titles in freshly built rows.
    void choose(const QStringList& path)
    {
        // Kept in a variable, because the entry found below points into it.
        const QList<MenuEntry> rows = general();
        const MenuEntry* entry = find(rows, path);
        // A failed ASSERT leaves only this helper, not the test that called it; the handler is
        // then not run.
        ASSERT_NE(entry, nullptr) << path.join(u'/').toStdString();
        ASSERT_TRUE(entry->handler);
        entry->handler();
    }
};

TEST_F(MenuContentTest, GeneralRowsInOrderWithTheirKeys)
{
    const QList<MenuEntry> rows = general();
    EXPECT_EQ(titles(rows), defaultRows);
    // Here i is a row, - a separator, and brackets hold the rows of a submenu. Size has three
    // rows; Decorate has three submenus of four rows each, then the note's row.
    EXPECT_EQ(MenuContent::shape(rows), QStringLiteral("ii-iii-i[iii]i[i[iiii]i[iiii]i[iiii]i]-iii"));
    for (const MenuEntry& entry : rows) {
        if (entry.title == u"Settings…")
            EXPECT_EQ(entry.shortcut, QKeySequence(Qt::CTRL | Qt::Key_Comma));
        else if (entry.title == u"Quit Tavelin")
            EXPECT_EQ(entry.shortcut, QKeySequence(Qt::CTRL | Qt::Key_Q));
        else
            EXPECT_TRUE(entry.shortcut.isEmpty()) << entry.title.toStdString();
        // Separators pass through this loop too, so they must be enabled and without a shortcut
        // like the ordinary rows.
        EXPECT_TRUE(entry.enabled) << entry.title.toStdString();
    }
}

TEST_F(MenuContentTest, UpdateRowsFollowTheUpdater)
{
    // The two inputs are independent: a waiting version puts rows at the top, while a running
    // updater adds the check row further down.
    struct Case {
        const char* name;
        std::optional<QString> waiting;
        bool running;
        QStringList top;    // rows before "Show Tavelin"
        bool checkRow;      // "Check for Updates…" before "Send Feedback…"
        int checksOnChoose; // choosing the first update row
    };
    const QList<Case> cases{
        {"no update", std::nullopt, false, {}, false, 0},
        {"updater running", std::nullopt, true, {}, true, 0},
        {"waiting without updater", QStringLiteral("2.1"), false, {"Update Available (2.1)…", "-"}, false, 0},
        {"waiting with updater", QStringLiteral("2.1"), true, {"Update Available (2.1)…", "-"}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int checks = 0;
        // Set before the rows are built. The handlers count into this round's variable and are
        // called only within the round.
        actions->offer = [&] { return CabinetActions::UpdateOffer{c.waiting, c.running, [&] { ++checks; }}; };
        const QList<MenuEntry> rows = general();
        QStringList expected = c.top + defaultRows;
        // Placed by title rather than by index, since the rows at the top shift the others: "Send
        // Feedback…" is at 11 without them and at 13 with them.
        if (c.checkRow)
            expected.insert(expected.indexOf(QStringLiteral("Send Feedback…")), QStringLiteral("Check for Updates…"));
        EXPECT_EQ(titles(rows), expected);
        if (c.waiting) {
            rows.first().handler();
            // With no updater running, choosing the row starts no check, so the count stays 0.
            EXPECT_EQ(checks, c.checksOnChoose);
        }
        if (c.checkRow) {
            find(rows, {QStringLiteral("Check for Updates…")})->handler();
            // Adds to the check counted above: with a version waiting and the updater running, 1 +
            // 1 = 2.
            EXPECT_EQ(checks, c.checksOnChoose + 1);
        }
    }
}

TEST_F(MenuContentTest, DoorsRowNamesAndDoesTheOtherState)
{
    // Doors that merely peek count as not open: the row offers to open them fully.
    struct Case {
        DoorState doors;
        QString title;
        DoorState afterChoosing;
    };
    const QList<Case> cases{
        {DoorState::closed, QStringLiteral("Open Doors"), DoorState::open},
        {DoorState::peek, QStringLiteral("Open Doors"), DoorState::open},
        {DoorState::open, QStringLiteral("Close Doors"), DoorState::closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        model->doors().setState(c.doors);
        const QList<MenuEntry> rows = general();
        // The doors' row is the second one, as no update is waiting here that would push it down.
        EXPECT_EQ(rows[1].title, c.title);
        rows[1].handler();
        EXPECT_EQ(model->doors().state(), c.afterChoosing);
    }
}

TEST_F(MenuContentTest, LockerRowsPerState)
{
    // Only the unlocked state has two rows; the busy states share one disabled row.
    struct Case {
        Locker::State state;
        QStringList rows;
        bool enabled;
    };
    const QList<Case> cases{
        {Locker::State::notSetUp, {"Set Up Locker…"}, true},
        {Locker::State::locked, {"Open Locker"}, true},
        {Locker::State::unlocked, {"Lock Locker", "Show Locker in File Manager"}, true},
        {Locker::State::unlocking, {"Locker Is Busy…"}, false},
        {Locker::State::locking, {"Locker Is Busy…"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.first().toStdString());
        locker().setPreviewState(c.state);
        const QList<MenuEntry> rows = general();
        // The locker's rows begin at index 3, after "Show Tavelin", the doors' row and a
        // separator.
        EXPECT_EQ(titles(rows).mid(3, c.rows.size()), c.rows);
        // The row after them proves that there are no extra ones: "Browse Papers…" is at 5 when
        // unlocked and at 4 otherwise.
        EXPECT_EQ(rows[3 + c.rows.size()].title, QStringLiteral("Browse Papers…"));
        for (qsizetype i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rows[3 + i].enabled, c.enabled);
    }
}

TEST_F(MenuContentTest, LockerRowsReachTheShellAndTheFolder)
{
    choose({QStringLiteral("Set Up Locker…")});
    EXPECT_THAT(actions->requests, ElementsAre("showLockerSetup()"));

    locker().setPreviewState(Locker::State::unlocked);
    choose({QStringLiteral("Show Locker in File Manager")});
    EXPECT_THAT(workspace.opened, ElementsAre(QUrl::fromLocalFile(locker().mountPoint())));

    locker().setPreviewState(Locker::State::locking);
    // choose() calls the handler even though the row is disabled, so the handler must exist and do
    // nothing. Both counts stay at the 1 left by the steps above.
    choose({QStringLiteral("Locker Is Busy…")});
    EXPECT_EQ(workspace.opened.size(), 1);
    EXPECT_EQ(actions->requests.size(), 1);
}

TEST_F(MenuContentTest, RowsThatAskTheShell)
{
    struct Case {
        QStringList path;
        QString request;
    };
    const QList<Case> cases{
        {{"Show Tavelin"}, "showCabinet()"},
        {{"Browse Papers…"}, "showBrowser(none)"},
        {{"Settings…"}, "showSettings()"},
        {{"Send Feedback…"}, "showFeedback(menu)"},
        {{"Decorate", "Edit Note…"}, "showNoteEditor()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        // Cleared in each round so that exactly one request is expected, whatever the earlier rows
        // asked for.
        actions->requests.clear();
        choose(c.path);
        EXPECT_THAT(actions->requests, ElementsAre(c.request));
    }

    // Once the shell is gone the same rows do nothing.
    const QList<MenuEntry> rows = general();
    actions.reset();
    // The rows were built while the shell existed and are chosen after it is gone, so a handler
    // must not rely on it still being there. Reaching the end without a crash is the whole check.
    for (const Case& c : cases)
        find(rows, c.path)->handler();
}

TEST_F(MenuContentTest, TavelinFolderOpensAndQuitAsksTheApplication)
{
    choose({QStringLiteral("Open Tavelin Folder")});
    EXPECT_THAT(workspace.opened, ElementsAre(QUrl::fromLocalFile(papers())));

    choose({QStringLiteral("Quit Tavelin")});
    // Quitting is counted apart from the requests, so the empty list below shows that it asked for
    // nothing else.
    EXPECT_EQ(actions->quits, 1);
    EXPECT_TRUE(actions->requests.isEmpty()) << "quitting shows no window";
}

TEST_F(MenuContentTest, SizeRowsCheckTheCurrentSizeAndSetIt)
{
    for (const CabinetSize current : allCases<CabinetSize>()) {
        SCOPED_TRACE(rawValue(current).toStdString());
        prefs.setSize(current);
        // The children are copied before the temporary rows are destroyed at the end of the
        // statement.
        const QList<MenuEntry> sizes = find(general(), {QStringLiteral("Size")})->children;
        EXPECT_THAT(titles(sizes), ElementsAre("Small", "Medium", "Large"));
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            EXPECT_TRUE(sizes[i].checkable);
            // Relies on the sizes being declared in the order of the rows, with small as 0, so
            // exactly one row is checked.
            EXPECT_EQ(sizes[i].checked, i == qsizetype(current));
            EXPECT_TRUE(sizes[i].enabled);
        }
    }
    choose({QStringLiteral("Size"), QStringLiteral("Small")});
    EXPECT_EQ(prefs.size(), CabinetSize::small);
}

TEST_F(MenuContentTest, DecorateRowsWithChecksAndSwatches)
{
    // Set explicitly, so that the expected checks don't depend on the defaults.
    prefs.setFinish(Finish::cream);
    prefs.setLamp(Lamp::rose);
    prefs.setPlant(PlantKind::none);
    const QList<MenuEntry> decorate = find(general(), {QStringLiteral("Decorate")})->children;
    EXPECT_THAT(titles(decorate), ElementsAre("Finish", "Light", "Plant", "Edit Note…"));

    struct Row {
        QString title;
        bool checked;
        // Empty for the plants, whose rows carry no colour.
        std::optional<quint32> swatch;
    };
    struct Case {
        QString menu;
        QList<Row> rows;
    };
    const QList<Case> cases{
        {"Finish",
         {{"Sage", false, 0xA7B8A1}, {"Terracotta", false, 0xCF8A6C}, {"Cream", true, 0xE6DCC8}, {"Slate", false, 0x8197AE}}},
        {"Light",
         {{"Amber", false, 0xFFD49A}, {"Daylight", false, 0xEAF0F6}, {"Rose", true, 0xFFB4A8}, {"Moonlight", false, 0xAFC6FF}}},
        {"Plant",
         {{"Money plant", false, {}}, {"Snake plant", false, {}}, {"Cactus", false, {}}, {"No plant", true, {}}}},
    };
    for (const Case& c : cases) {
        const QList<MenuEntry> rows = find(decorate, {c.menu})->children;
        // The loop indexes both lists, so a difference in length has to end the test first.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.menu.toStdString();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(c.rows[i].title.toStdString());
            EXPECT_EQ(rows[i].title, c.rows[i].title);
            EXPECT_TRUE(rows[i].checkable);
            EXPECT_EQ(rows[i].checked, c.rows[i].checked);
            EXPECT_TRUE(rows[i].enabled);
            EXPECT_EQ(rows[i].swatch, c.rows[i].swatch ? std::optional(hexColor(*c.rows[i].swatch)) : std::nullopt);
        }
    }

    // Each choice differs from what was set at the start, so a handler that did nothing would be
    // noticed.
    choose({QStringLiteral("Decorate"), QStringLiteral("Finish"), QStringLiteral("Slate")});
    choose({QStringLiteral("Decorate"), QStringLiteral("Light"), QStringLiteral("Moonlight")});
    choose({QStringLiteral("Decorate"), QStringLiteral("Plant"), QStringLiteral("Cactus")});
    EXPECT_EQ(prefs.finish(), Finish::slate);
    EXPECT_EQ(prefs.lamp(), Lamp::moonlight);
    EXPECT_EQ(prefs.plant(), PlantKind::cactus);
}

// A paper's own rows and where it can move, over a papers folder with the binders Tax and Bills.
class FileItemsTest : public MenuContentTest {
protected:
    void SetUp() override
    {
        // Made in the order of their names, so that binders made within the same millisecond stand
        // in the same order as the others.
        bills = addBinder(QStringLiteral("Bills"));
        tax = addBinder(QStringLiteral("Tax"));
        // Makes the model list the new binders, which the "Move to" rows depend on.
        reload();
    }

    QList<MenuEntry> items(const QString& path, bool inLocker = false)
    {
        return MenuContent::fileItems(path, inLocker, *model);
    }

    QStringList moveTargets(const QString& path)
    {
        // Held while the row found in it is read.
        const QList<MenuEntry> rows = items(path);
        const MenuEntry* moveTo = find(rows, {QStringLiteral("Move to")});
        // Also empty when there is no "Move to" row at all, so the row's absence needs a check of
        // its own.
        return moveTo ? titles(moveTo->children) : QStringList();
    }

    QString tax;
    QString bills;
};

TEST_F(FileItemsTest, RowsAndMoveTargetsByWhereThePaperIs)
{
    const QString top = addPaper(QStringLiteral("top.pdf"));
    const QString inTax = addPaper(QStringLiteral("receipt.pdf"), tax);
    // The link gives the same binder a second path. The text of that path doesn't begin with the
    // binder's folder, so Tax can be left out of the targets only if the link is followed.
    QFile::link(tax, scratch.path(QStringLiteral("alias")));
    const QString throughLink = scratch.path(QStringLiteral("alias/receipt.pdf"));

    EXPECT_THAT(titles(items(top)), ElementsAre("Open", "Preview", "Show in File Manager", "Move to", "Move to Trash"));
    // The flag decides, not the path: this paper lies in Tax, yet as a locker paper it can be
    // neither moved nor put in the trash.
    EXPECT_THAT(titles(items(inTax, true)), ElementsAre("Open", "Preview", "Show in File Manager"));

    struct Case {
        const char* name;
        QString path;
        QStringList targets;
    };
    // The binder a paper is in is never offered, and "Inbox", the top of the papers folder, comes
    // first and only for a paper inside a binder.
    const QList<Case> cases{
        {"at the top", top, {"Bills", "Tax"}},
        {"in a binder", inTax, {"Inbox", "Bills"}},
        {"in a binder through a link", throughLink, {"Inbox", "Bills"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moveTargets(c.path), c.targets);
    }
}

TEST_F(FileItemsTest, NoMoveToWithoutBindersAtTheTop)
{
    // Takes away what SetUp() made. For a paper at the top no target is left, and the row goes
    // altogether instead of opening an empty submenu.
    QDir(tax).removeRecursively();
    QDir(bills).removeRecursively();
    reload();
    const QString top = addPaper(QStringLiteral("top.pdf"));
    EXPECT_THAT(titles(items(top)), ElementsAre("Open", "Preview", "Show in File Manager", "Move to Trash"));
}

TEST_F(FileItemsTest, OpenPreviewAndShow)
{
    const QString paper = addPaper(QStringLiteral("notes.txt"));
    const QList<MenuEntry> rows = items(paper);
    find(rows, {QStringLiteral("Open")})->handler();
    EXPECT_THAT(workspace.opened, ElementsAre(QUrl::fromLocalFile(paper)));
    find(rows, {QStringLiteral("Show in File Manager")})->handler();
    EXPECT_THAT(workspace.revealed, ElementsAre(paper));
    find(rows, {QStringLiteral("Preview")})->handler();
    // Previewing selects the paper as well, not only shows it.
    EXPECT_EQ(model->pointer().selected(), paper);
    EXPECT_TRUE(model->quickLook().isShown());
    EXPECT_EQ(model->quickLook().path(), paper);
}

TEST_F(FileItemsTest, MoveTargetsMoveThePaper)
{
    const QString paper = addPaper(QStringLiteral("receipt.pdf"));
    find(items(paper), {QStringLiteral("Move to"), QStringLiteral("Tax")})->handler();
    const QString filed = tax + QStringLiteral("/receipt.pdf");
    // The move need not be finished when the handler returns, so the test waits for the file to
    // appear. Only then does it check that the old one is gone.
    ASSERT_TRUE(eventually([&] { return QFile::exists(filed); }));
    EXPECT_FALSE(QFile::exists(paper));

    // Built from the new path, because the rows of the old one would not offer "Inbox".
    find(items(filed), {QStringLiteral("Move to"), QStringLiteral("Inbox")})->handler();
    EXPECT_TRUE(eventually([&] { return QFile::exists(paper); }));
}

TEST_F(FileItemsTest, MoveToTrashAndItsFailureSaidForFiveSeconds)
{
    // On Linux the trash lies under this folder, so the test's papers don't end up in the trash of
    // whoever runs it.
    const ScopedEnv data("XDG_DATA_HOME", scratch.folder(QStringLiteral("data")).toLocal8Bit());
    const QString paper = addPaper(QStringLiteral("old.pdf"));
    // Unlike a move to a binder, this is done when the handler returns, so the file is checked
    // without waiting.
    find(items(paper), {QStringLiteral("Move to Trash")})->handler();
    EXPECT_FALSE(QFile::exists(paper));
    EXPECT_FALSE(model->bubbles().message());

    // The paper is already gone: the failure is said, then goes after 5 s.
    find(items(paper), {QStringLiteral("Move to Trash")})->handler();
    ASSERT_TRUE(model->bubbles().message());
    EXPECT_FALSE(model->bubbles().message()->text.isEmpty());
    // The clock moves only by hand: at 4.9 s the message is still there, and at 4.9 + 0.2 = 5.1 s
    // it is gone.
    clock->advance(4.9);
    EXPECT_TRUE(model->bubbles().message());
    clock->advance(0.2);
    EXPECT_FALSE(model->bubbles().message());
}

// In a menu's text Qt takes a single & as the mark of a shortcut letter and shows && as one &, so
// each one is doubled. Tabs and breaks are replaced character by character, which is why "\r\n"
// leaves two spaces.
TEST(MenuText, AmpersandsStayCharactersAndBreaksBecomeSpaces)
{
    struct Case {
        QString title;
        QString text;
    };
    const QList<Case> cases{
        {"Tom & Jerry", "Tom && Jerry"},
        {"&&", "&&&&"},
        {"Tax\t2024", "Tax 2024"},
        {"Line\nbreak", "Line break"},
        {"Old\r\nMac", "Old  Mac"},
        {QStringLiteral("Para\u2029graph"), "Para graph"},
        {"Plain", "Plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuContent::menuText(c.title), c.text) << c.title.toStdString();
}

TEST_F(FileItemsTest, BinderNamesShowAsTheyAreInTheMenu)
{
    addBinder(QStringLiteral("Tom & Jerry"));
    addBinder(QStringLiteral("Two\nlines"));
    reload();
    QMenu menu;
    MenuContent::fill(menu, items(addPaper(QStringLiteral("a.pdf"))));
    // Looked up by the escaped text, since that is what the action holds.
    const QAction* ampersand = actionTitled(menu, QStringLiteral("Tom && Jerry"));
    ASSERT_NE(ampersand, nullptr);
    // An ampersand left single would give a mnemonic here, and the menu would show the name
    // without it.
    EXPECT_TRUE(QKeySequence::mnemonic(ampersand->text()).isEmpty());
    EXPECT_NE(actionTitled(menu, QStringLiteral("Two lines")), nullptr);
}

// A menu filled from the rows, then brought up to date the way a menu about to show is.
class ShownMenuTest : public MenuContentTest {
protected:
    // Fills the menu from the initial state, so whatever a test changes afterwards is a difference
    // between the menu and fresh rows.
    void SetUp() override { MenuContent::fill(menu, general()); }

    QMenu menu;
};

TEST_F(ShownMenuTest, FilledMenuMirrorsTheRows)
{
    const QList<MenuEntry> rows = general();
    EXPECT_EQ(MenuContent::shape(menu), MenuContent::shape(rows));
    const QAction* quit = actionTitled(menu, QStringLiteral("Quit Tavelin"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    const QAction* medium = actionTitled(menu, QStringLiteral("Medium"));
    ASSERT_NE(medium, nullptr);
    EXPECT_TRUE(medium->isCheckable());
    EXPECT_TRUE(medium->isChecked());
    // Equal keys mean the very same cached icon, not just one of the same colour.
    EXPECT_EQ(actionTitled(menu, QStringLiteral("Sage"))->icon().cacheKey(),
              MenuContent::swatch(hexColor(0xA7B8A1)).cacheKey());

    // Goes through the action, which shows that filling the menu connected it to the row's
    // handler.
    actionTitled(menu, QStringLiteral("Large"))->trigger();
    EXPECT_EQ(prefs.size(), CabinetSize::large);
}

TEST_F(ShownMenuTest, PatchedInPlaceWhenOnlyTitlesAndChecksChange)
{
    // Compared by pointer further down: the same QAction objects must remain, so that a menu on
    // screen keeps its rows.
    const QList<QAction*> before = allActions(menu);
    model->openDoors();
    prefs.setFinish(Finish::slate);
    // Swaps "Set Up Locker…" for "Open Locker", one row for another, which leaves the structure as
    // it was.
    locker().setPreviewState(Locker::State::locked);
    EXPECT_TRUE(MenuContent::update(menu, general()));

    EXPECT_EQ(allActions(menu), before);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Close Doors"));
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("Open Locker"));
    EXPECT_FALSE(actionTitled(menu, QStringLiteral("Sage"))->isChecked());
    EXPECT_TRUE(actionTitled(menu, QStringLiteral("Slate"))->isChecked());

    // The busy locker row is the same row, disabled.
    locker().setPreviewState(Locker::State::unlocking);
    EXPECT_TRUE(MenuContent::update(menu, general()));
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("Locker Is Busy…"));
    EXPECT_FALSE(menu.actions()[3]->isEnabled());

    // The patched row does what the fresh row does.
    menu.actions()[1]->trigger();
    // This action was filled as "Open Doors". With its first handler still attached the doors
    // would stay open.
    EXPECT_EQ(model->doors().state(), DoorState::closed);
}

TEST_F(ShownMenuTest, RebuiltWhenTheStructureChanges)
{
    const QString before = MenuContent::shape(menu);
    // A guarded pointer, which turns null when the submenu is deleted.
    const QPointer<QMenu> oldSize = actionTitled(menu, QStringLiteral("Size"))->menu<QMenu*>();
    // Unlocked, the locker has two rows where there was one, so the shape changes from "ii-iii-…"
    // to "ii-iiii-…".
    locker().setPreviewState(Locker::State::unlocked);
    const QList<MenuEntry> fresh = general();

    // A refused update must leave the menu as it was, not patch the rows up to the first
    // difference.
    EXPECT_FALSE(MenuContent::update(menu, fresh));
    EXPECT_EQ(MenuContent::shape(menu), before);

    MenuContent::refresh(menu, fresh);
    EXPECT_EQ(MenuContent::shape(menu), MenuContent::shape(fresh));
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("Lock Locker"));
    EXPECT_EQ(menu.actions()[4]->text(), QStringLiteral("Show Locker in File Manager"));
    // No event loop has run since the refresh, so the old submenu was deleted directly and not
    // left for later.
    EXPECT_TRUE(oldSize.isNull());
}

TEST(Swatch, OneColourOneCachedImage)
{
    const QIcon first = MenuContent::swatch(hexColor(0xCF8A6C));
    // The same colour made in another way: the image is found by its value.
    const QIcon second = MenuContent::swatch(QColor(0xCF, 0x8A, 0x6C));
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_NE(MenuContent::swatch(hexColor(0xE6DCC8)).cacheKey(), first.cacheKey());
}

TEST(Swatch, FilledDotWithAFaintRim)
{
    // The pixel ratio of the screen: at 2, a 12-point icon has 24 pixels a side.
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // Converted to a format without premultiplied alpha, so that the red of a half-transparent
        // rim pixel is its real colour and can be compared with the dot's.
        const QImage image = MenuContent::swatch(hexColor(0x8197AE))
                                 .pixmap(QSize(12, 12), scale)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(12, 12) * scale);
        EXPECT_EQ(image.pixel(6 * scale, 6 * scale), qRgb(0x81, 0x97, 0xAE));
        // The corner lies outside the dot and must stay fully transparent.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // The rim: black at 0.2 over the colour, on the dot's left edge at mid-height.
        const QRgb rim = image.pixel(scale == 1 ? 0 : 1, 6 * scale);
        // Only bounds are checked, as smoothing varies the pixels at the edge. Black at 0.2 over a
        // red of 129 gives about 103, below the dot's own 0x81.
        EXPECT_GT(qAlpha(rim), 0);
        EXPECT_LT(qRed(rim), 0x81);
    }
}
