#include "browser/BrowserModel.h"

#include "cabinet/views/scene/SlipsRule.h"
#include "files/BinderOps.h"
#include "files/QuickLookController.h"

#include "../cabinet/model/ModelFixture.h"
#include "../files/FakePromiseReceiver.h"
#include "../platform/files/TickWait.h"
#include "ScopedEnv.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace {

const QString tooLong = QStringLiteral("That name is too long. Names can take up to 255 bytes.");

// A browser over a cabinet model whose papers folder lies in a temporary folder, with its own Trash.
class BrowserModelTest : public ModelFixture {
protected:
    // Waits until the store shows what is on disk now: a later reading wins over every earlier one.
    void settle() { reload(); }

    QString inPapers(const QString& name) const { return papers() + u'/' + name; }

    // A file outside the papers folder, ready to be dropped.
    QString onDesk(const QString& name) { return scratch.write(QStringLiteral("Desk/") + name); }

    // Shows the binder once the store lists it.
    void show(const QString& folder)
    {
        settle();
        browser.open(folder);
        ASSERT_TRUE(browser.binder()) << folder.toStdString();
    }

    std::optional<Binder> binderNamed(const QString& name) const
    {
        for (const Binder& b : shelf().binders()) {
            if (b.name == name)
                return b;
        }
        return std::nullopt;
    }

    QStringList binderNames() const
    {
        QStringList names;
        for (const Binder& b : shelf().binders())
            names.append(b.name);
        names.sort();
        return names;
    }

    QString statusText() const { return browser.status().value_or(QString()); }

    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(scratch.path(QStringLiteral("share")))};
    BrowserModel browser{*model};
};

TEST_F(BrowserModelTest, OpeningAFolderStartsWithACleanSlate)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    const QString paper = addPaper(QStringLiteral("a.pdf"));
    show(tax);
    browser.setSelection(paper);
    browser.beginAddingBinder();
    ASSERT_TRUE(browser.addingBinder());

    QSignalSpy current(&browser, &BrowserModel::currentChanged);
    browser.open(std::nullopt);
    EXPECT_EQ(browser.current(), std::nullopt);
    EXPECT_EQ(browser.selection(), std::nullopt);
    EXPECT_EQ(browser.status(), std::nullopt);
    EXPECT_FALSE(browser.addingBinder());
    EXPECT_FALSE(browser.binder());
    browser.open(std::nullopt);
    EXPECT_EQ(current.count(), 1) << "an equal value is stored without notice";
}

TEST_F(BrowserModelTest, AnOpenPreviewFollowsTheSelectionInTheBrowser)
{
    const QString a = addPaper(QStringLiteral("a.pdf"));
    const QString b = addPaper(QStringLiteral("b.pdf"));
    settle();
    browser.setSelection(a);
    EXPECT_FALSE(model->quickLook().isShown());
    model->quickLook().toggle(a);
    browser.setSelection(b);
    EXPECT_TRUE(model->quickLook().isShown());
    EXPECT_EQ(model->quickLook().path(), b);
    browser.setSelection(std::nullopt);
    EXPECT_EQ(model->quickLook().path(), b);
}

TEST_F(BrowserModelTest, ANinthBinderIsRefused)
{
    const struct {
        int existing;
        bool opens;
    } cases[] = {{7, true}, {8, false}};
    for (const auto& c : cases) {
        for (int i = 1; i <= c.existing; ++i)
            addBinder(QStringLiteral("B%1-%2").arg(c.existing).arg(i));
        settle();
        browser.open(std::nullopt);

        browser.beginAddingBinder();
        EXPECT_EQ(browser.addingBinder(), c.opens) << c.existing;
        EXPECT_EQ(browser.status(), c.opens ? std::nullopt : std::optional(QStringLiteral("The top shelf holds 8 binders.")))
            << c.existing;
        if (c.opens) {
            browser.setNewBinderName(QStringLiteral("Eighth"));
            browser.commitNewBinder();
            settle();
            EXPECT_EQ(browser.current(), inPapers(QStringLiteral("Eighth")));
            EXPECT_EQ(shelf().binders().size(), 8);
        }
        for (const Binder& b : shelf().binders())
            QDir(b.path).removeRecursively();
    }
}

TEST_F(BrowserModelTest, ANewBinderTakesTheFirstFreeColourAndIsShown)
{
    BinderOps::seedStarters(papers());
    settle();
    const QString paper = addPaper(QStringLiteral("a.pdf"));
    browser.setSelection(paper);

    browser.beginAddingBinder();
    EXPECT_EQ(browser.newBinderName(), QString());
    browser.setNewBinderName(QStringLiteral("  Receipts "));
    browser.commitNewBinder();
    settle();

    const QString folder = inPapers(QStringLiteral("Receipts"));
    EXPECT_EQ(Scratch::read(folder + QStringLiteral("/.binder")), "{\"color\":5}") << "the starters use 0 to 4";
    EXPECT_EQ(browser.current(), folder);
    ASSERT_TRUE(browser.binder());
    EXPECT_EQ(browser.binder()->color, 5);
    EXPECT_TRUE(browser.files().isEmpty());
    EXPECT_EQ(browser.selection(), std::nullopt);
    EXPECT_EQ(browser.status(), std::nullopt);
    EXPECT_FALSE(browser.addingBinder());
}

TEST_F(BrowserModelTest, BindersMadeBeforeTheStoreCatchesUpCountTowardsTheLimitAndTheColours)
{
    BinderOps::seedStarters(papers());
    settle();
    // One after another, with no reading of the folder published in between.
    for (const QString& name : {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}) {
        browser.beginAddingBinder();
        browser.setNewBinderName(name);
        browser.commitNewBinder();
    }
    // The store usually lags here; a reading that finishes at once on a loaded machine changes nothing below.

    browser.beginAddingBinder();
    EXPECT_FALSE(browser.addingBinder());
    EXPECT_EQ(browser.status(), QStringLiteral("The top shelf holds 8 binders."));
    settle();
    EXPECT_EQ(shelf().binders().size(), 8);
    QList<int> colours;
    for (const QString& name : {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")})
        colours.append(binderNamed(name).value_or(Binder{}).color);
    EXPECT_EQ(colours, (QList<int>{5, 6, 7})) << "the starters use 0 to 4";

    // A binder removed frees its place before the store hears of it.
    browser.open(inPapers(QStringLiteral("F2")));
    browser.removeBinder();
    browser.beginAddingBinder();
    EXPECT_TRUE(browser.addingBinder());
}

TEST_F(BrowserModelTest, NewBinderNamesAreCleanedOrRefused)
{
    addBinder(QStringLiteral("Work"));
    settle();
    const struct {
        const char* typed;
        const char* made; // the folder made, or none
        const char* status;
    } cases[] = {
        {" \t ", nullptr, nullptr},
        {".hidden", nullptr, "A name can't start with a dot."},
        {"Tax/2024:Q1", "Tax-2024-Q1", nullptr},
        {"Work", nullptr, "There's already something called “Work” in the tavelin."},
        {"two\tparts", nullptr, "A name can't hold control characters such as tabs or line breaks."},
    };
    for (const auto& c : cases) {
        browser.open(std::nullopt);
        browser.beginAddingBinder();
        browser.setNewBinderName(QString::fromUtf8(c.typed));
        browser.commitNewBinder();
        EXPECT_FALSE(browser.addingBinder()) << c.typed << ": the field closes either way";
        EXPECT_EQ(statusText(), QString::fromUtf8(c.status ? c.status : "")) << c.typed;
        settle();
        const QStringList expected = c.made ? QStringList{QString::fromUtf8(c.made), QStringLiteral("Work")} : QStringList{QStringLiteral("Work")};
        EXPECT_EQ(binderNames(), expected) << c.typed;
        EXPECT_EQ(browser.current(), c.made ? std::optional(inPapers(QString::fromUtf8(c.made))) : std::nullopt) << c.typed;
        if (c.made)
            QDir(inPapers(QString::fromUtf8(c.made))).removeRecursively();
    }

    browser.beginAddingBinder();
    browser.setNewBinderName(QString(256, u'b'));
    browser.commitNewBinder();
    EXPECT_EQ(statusText(), tooLong);

    browser.commitNewBinder();
    EXPECT_EQ(statusText(), tooLong) << "a commit with the field closed does nothing";
}

TEST_F(BrowserModelTest, ANewBinderWhoseColourFileCannotBeWrittenLeavesNoFolder)
{
    // Room for the papers folder and one item: the binder's folder takes it, its colour file finds none.
    ScratchMount volume(papers(), "size=1m,nr_inodes=2");
    REQUIRE_MOUNT(volume);
    browser.beginAddingBinder();
    browser.setNewBinderName(QStringLiteral("Receipts"));
    browser.commitNewBinder();

    EXPECT_EQ(statusText(), QStringLiteral("There isn't enough space."));
    EXPECT_EQ(Scratch::names(papers()), QStringList());
    EXPECT_EQ(browser.current(), std::nullopt);
}

TEST_F(BrowserModelTest, RenamingTheShownBinderFollowsItsFolder)
{
    const QString work = addBinder(QStringLiteral("Work"));
    addBinder(QStringLiteral("Home"));
    const QString paper = addPaper(QStringLiteral("plan.pdf"), work);
    show(work);
    browser.setSelection(paper);

    const struct {
        const char* typed;
        const char* folder; // the shown folder afterwards
        const char* status;
    } cases[] = {
        {"Work", "Work", nullptr},
        {"Home", "Work", "There's already something called “Home” in the tavelin."},
        {"   ", "Work", "A binder needs a name."},
        {"Office: 2024", "Office- 2024", "A binder needs a name."},
        {"office- 2024", "office- 2024", "A binder needs a name."},
    };
    for (const auto& c : cases) {
        browser.beginRenamingBinder();
        ASSERT_TRUE(browser.renamingBinder());
        EXPECT_EQ(browser.binderNameText(), browser.binder()->name);
        browser.setBinderNameText(QString::fromUtf8(c.typed));
        browser.commitBinderRename();
        EXPECT_FALSE(browser.renamingBinder());
        EXPECT_EQ(browser.current(), inPapers(QString::fromUtf8(c.folder))) << c.typed;
        EXPECT_EQ(statusText(), QString::fromUtf8(c.status ? c.status : "")) << c.typed << ": a success leaves the status as it was";
        settle();
        ASSERT_TRUE(browser.binder()) << c.typed;
        EXPECT_EQ(browser.binder()->files.size(), 1) << c.typed;
    }
    EXPECT_EQ(binderNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("office- 2024")}));
    EXPECT_EQ(browser.selection(), paper) << "the selection stays as it was";

    browser.open(std::nullopt);
    browser.beginRenamingBinder();
    EXPECT_FALSE(browser.renamingBinder()) << "the Inbox has no name to change";
}

TEST_F(BrowserModelTest, RecolouringRewritesTheColourFile)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    show(tax);
    browser.setColor(6);
    EXPECT_EQ(Scratch::read(tax + QStringLiteral("/.binder")), "{\"color\":6}");
    settle();
    EXPECT_EQ(browser.binder()->color, 6);
    EXPECT_EQ(browser.status(), std::nullopt);
}

TEST_F(BrowserModelTest, AFailedRecolourSaysWhy)
{
    ScratchMount volume(papers());
    REQUIRE_MOUNT(volume);
    const QString tax = addBinder(QStringLiteral("Tax"));
    show(tax);
    ASSERT_TRUE(volume.makeReadOnly());

    browser.setColor(6);
    EXPECT_EQ(statusText(), QStringLiteral("Read-only file system."));
    settle();
    EXPECT_EQ(browser.binder()->color, 1);
}

TEST_F(BrowserModelTest, RemovingABinderPutsItsPapersInTheInbox)
{
    const struct {
        int papers;
        const char* status;
    } cases[] = {
        {0, "Removed the “Tax” binder."},
        {1, "Removed the “Tax” binder. Its paper is back in the Inbox."},
        {3, "Removed the “Tax” binder. Its 3 papers are back in the Inbox."},
    };
    for (const auto& c : cases) {
        const QString tax = addBinder(QStringLiteral("Tax"));
        for (int i = 0; i < c.papers; ++i)
            addPaper(QStringLiteral("r%1-%2.pdf").arg(c.papers).arg(i), tax);
        show(tax);

        browser.removeBinder();
        EXPECT_EQ(statusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(browser.current(), std::nullopt) << "the Inbox is shown";
        EXPECT_FALSE(QFileInfo::exists(tax));
        settle();
        EXPECT_EQ(binderNames(), QStringList());
        for (int i = 0; i < c.papers; ++i)
            EXPECT_TRUE(QFileInfo::exists(inPapers(QStringLiteral("r%1-%2.pdf").arg(c.papers).arg(i))));
    }
}

TEST_F(BrowserModelTest, ABinderThatCannotBeRemovedSaysTheFileSystemsReason)
{
    ScratchMount volume(papers());
    REQUIRE_MOUNT(volume);
    const QString bills = addBinder(QStringLiteral("Bills"));
    addPaper(QStringLiteral("gas.pdf"), bills);
    show(bills);
    ASSERT_TRUE(volume.makeReadOnly());

    browser.removeBinder();
    EXPECT_EQ(statusText(), QStringLiteral("Read-only file system."));
    EXPECT_EQ(browser.current(), bills);
    EXPECT_TRUE(QFileInfo::exists(bills + QStringLiteral("/gas.pdf")));
}

TEST_F(BrowserModelTest, PapersAreRenamedByTheBinderRules)
{
    const QString paper = addPaper(QStringLiteral("report.pdf"));
    addPaper(QStringLiteral("taken.pdf"));
    settle();

    browser.beginRename(std::nullopt);
    EXPECT_EQ(browser.renaming(), std::nullopt) << "nothing selected, nothing to rename";

    const struct {
        const char* typed;
        const char* name; // the paper's name afterwards
        const char* status;
    } cases[] = {
        {"report", "report.pdf", nullptr},
        {"  ", "report.pdf", "A name can't be empty."},
        {".env", "report.pdf", "A name can't start with a dot."},
        {"taken", "report.pdf", "There's already a paper called “taken.pdf” here."},
        {"line\nbreak", "report.pdf", "A name can't hold control characters such as tabs or line breaks."},
        {"2024/03: rent", "2024-03- rent.pdf", nullptr},
    };
    QString current = paper;
    for (const auto& c : cases) {
        browser.open(std::nullopt);
        browser.beginRename(current);
        EXPECT_EQ(browser.selection(), current);
        EXPECT_EQ(browser.renaming(), current);
        EXPECT_EQ(browser.renameText(), BinderOps::editableBaseName(current)) << "the name without its extension";
        browser.setRenameText(QString::fromUtf8(c.typed));
        browser.commitRename();

        const QString renamed = inPapers(QString::fromUtf8(c.name));
        EXPECT_EQ(browser.renaming(), std::nullopt) << c.typed << ": the field closes either way";
        EXPECT_EQ(statusText(), QString::fromUtf8(c.status ? c.status : "")) << c.typed;
        EXPECT_EQ(browser.selection(), renamed) << c.typed << ": the selection follows the paper";
        EXPECT_TRUE(QFileInfo::exists(renamed)) << c.typed;
        EXPECT_EQ(browser.renameText(), QString::fromUtf8(c.typed)) << "the text keeps its last value";
        current = renamed;
    }

    browser.beginRename(std::nullopt);
    browser.setRenameText(QString(252, u'a'));
    browser.commitRename();
    EXPECT_EQ(statusText(), tooLong) << "with \".pdf\" the name would take 256 bytes";
    EXPECT_EQ(browser.selection(), current);

    settle();
    QStringList names;
    for (const ShelfFile& file : browser.files())
        names.append(file.name);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("2024-03- rent.pdf"), QStringLiteral("taken.pdf")}));
}

// A rename moves a paper's change time but not the date it was filed: it keeps its place in the
// browser and on the shelf, and no slip shows it as new.
TEST_F(BrowserModelTest, ARenamedPaperKeepsItsPlaceAndIsNotNewAgain)
{
    const QString taxes = addBinder(QStringLiteral("Taxes"));
    settle();
    const auto names = [](const QList<ShelfFile>& files) {
        QStringList list;
        for (const ShelfFile& file : files)
            list.append(file.name);
        return list;
    };
    for (const std::optional<QString>& place : {std::optional<QString>(), std::optional(taxes)}) {
        const QString where = place.value_or(papers());
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            finish(browser.receive(Incoming::Files{{onDesk(QString::fromLatin1(name))}, {}}, place, false));
            waitForNextTick(where + u'/' + QLatin1String(name)); // each filed clearly later, renamed later still
        }
        settle();
        const auto storeOrder = [&] { return place ? binderNamed(QStringLiteral("Taxes"))->files : shelf().files(); };
        const QDateTime lastSeen = storeOrder().constLast().added; // the newest paper was seen

        browser.open(place);
        browser.beginRename(where + QStringLiteral("/a.pdf"));
        browser.setRenameText(QStringLiteral("z renamed"));
        browser.commitRename();
        settle();

        const std::string what = place ? "in a binder" : "in the Inbox";
        EXPECT_EQ(names(browser.files()), (QStringList{QStringLiteral("c.pdf"), QStringLiteral("b.pdf"), QStringLiteral("z renamed.pdf")}))
            << what;
        EXPECT_EQ(names(storeOrder()), (QStringList{QStringLiteral("z renamed.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")}))
            << what;
        EXPECT_TRUE(SlipsRule::newest(storeOrder(), lastSeen).isEmpty()) << what;
    }
}

TEST_F(BrowserModelTest, OneNameFieldAtATime)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    const QString paper = addPaper(QStringLiteral("a.pdf"), tax);
    show(tax);

    browser.beginRename(paper);
    browser.beginRenamingBinder();
    EXPECT_EQ(browser.renaming(), std::nullopt);
    EXPECT_TRUE(browser.renamingBinder());
    browser.beginAddingBinder();
    EXPECT_FALSE(browser.renamingBinder());
    EXPECT_TRUE(browser.addingBinder());

    browser.setNewBinderName(QStringLiteral("Half typed"));
    browser.cancelEditing();
    EXPECT_FALSE(browser.addingBinder());
    EXPECT_EQ(browser.newBinderName(), QStringLiteral("Half typed")) << "the text stays";
    browser.commitNewBinder();
    settle();
    EXPECT_FALSE(binderNamed(QStringLiteral("Half typed"))) << "a cancelled field makes nothing";
}

TEST_F(BrowserModelTest, DropsAreFiledAndReported)
{
    const QString taxes = addBinder(QStringLiteral("Taxes"));
    settle();
    const auto files = [this](std::initializer_list<const char*> names) {
        Incoming::Files dropped;
        for (const char* name : names)
            dropped.paths.append(onDesk(QString::fromUtf8(name)));
        return Incoming::Item(dropped);
    };
    const struct {
        const char* what;
        std::function<Incoming::Item()> item;
        bool copy;
        bool intoBinder;
        const char* status;
    } cases[] = {
        {"two files", [&] { return files({"a.pdf", "b.pdf"}); }, false, false, "Moved 2 papers to Inbox."},
        {"two files, copied", [&] { return files({"c.pdf", "d.pdf"}); }, true, false, "Copied 2 papers to Inbox."},
        {"one file into a binder", [&] { return files({"w2.pdf"}); }, false, true, "Moved 1 paper to Taxes."},
        {"a text, copy asked", [] { return Incoming::Item(Incoming::Text{QStringLiteral("Gate code 4471")}); }, true, false,
         "Saved 1 paper to Inbox."},
        {"a link", [] { return Incoming::Item(Incoming::Link{QUrl(QStringLiteral("https://example.org/")), QStringLiteral("Example")}); },
         false, true, "Saved 1 paper to Taxes."},
        {"a picture", [] { return Incoming::Item(Incoming::Image{QByteArray("\x89PNG"), QStringLiteral("png"), QStringLiteral("Scan")}); },
         true, false, "Saved 1 paper to Inbox."},
        {"promised files",
         [] {
             return Incoming::Item(Incoming::Promises{{std::make_shared<FakePromiseReceiver>(
                 QList<FakePromiseReceiver::Planned>{{QStringLiteral("p1.pdf")}, {QStringLiteral("p2.pdf")}}, 2)}});
         },
         false, true, "Saved 2 papers to Taxes."},
        {"a hidden file", [&] { return files({".secret"}); }, false, false,
         "“.secret” is a hidden file, so it wouldn't show on a shelf. Rename it without the dot first."},
    };
    for (const auto& c : cases) {
        browser.open(std::nullopt);
        const int nodsBefore = model->drops().binderNods().value(taxes);
        const std::optional<QString> target = c.intoBinder ? std::optional(taxes) : std::nullopt;
        const Incoming::Item item = c.item();
        finish(browser.receive(item, target, c.copy));

        EXPECT_EQ(statusText(), QString::fromUtf8(c.status)) << c.what;
        const bool placed = !QString::fromUtf8(c.status).startsWith(u'“');
        EXPECT_EQ(model->drops().binderNods().value(taxes), nodsBefore + (c.intoBinder && placed ? 1 : 0))
            << c.what << ": one nod a drop";
        if (const auto* dropped = std::get_if<Incoming::Files>(&item)) {
            for (const QString& source : dropped->paths)
                EXPECT_EQ(QFileInfo::exists(source), c.copy || !placed) << c.what;
        }
    }
    EXPECT_FALSE(model->bubbles().message()) << "the browser never speaks through the cabinet";
    EXPECT_EQ(shelf().files().size(), 6);
    EXPECT_EQ(binderNamed(QStringLiteral("Taxes"))->files.size(), 4);
}

TEST_F(BrowserModelTest, ADropOfPapersAlreadyThereChangesNothing)
{
    const QString taxes = addBinder(QStringLiteral("Taxes"));
    const QString paper = addPaper(QStringLiteral("w2.pdf"), taxes);
    show(taxes);
    finish(browser.receive(Incoming::Files{{onDesk(QStringLiteral("first.pdf"))}, {}}, taxes, false));
    ASSERT_EQ(statusText(), QStringLiteral("Moved 1 paper to Taxes."));
    const int nods = model->drops().binderNods().value(taxes);

    finish(browser.receive(Incoming::Files{{paper}, {}}, taxes, false));
    EXPECT_EQ(statusText(), QStringLiteral("Moved 1 paper to Taxes.")) << "the status stays as it was";
    EXPECT_EQ(model->drops().binderNods().value(taxes), nods) << "no nod";
    EXPECT_TRUE(QFileInfo::exists(paper));
}

TEST_F(BrowserModelTest, AFileThatCannotMoveIsCopiedAndSaidSo)
{
    ScratchMount desk(scratch.path(QStringLiteral("Desk")));
    REQUIRE_MOUNT(desk);
    const QString source = onDesk(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(desk.makeReadOnly());

    finish(browser.receive(Incoming::Files{{source}, {}}, std::nullopt, false));
    EXPECT_EQ(statusText(), QStringLiteral("Copied “scan.pdf” to Inbox. The original is on a disk or folder Tavelin can't change."));
    EXPECT_TRUE(QFileInfo::exists(inPapers(QStringLiteral("scan.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(source));
}

TEST_F(BrowserModelTest, TrashingClearsOnlyItsOwnSelection)
{
    const QString a = addPaper(QStringLiteral("a.pdf"));
    const QString b = addPaper(QStringLiteral("b.pdf"));
    settle();
    browser.setSelection(a);

    finish(browser.trash(b));
    EXPECT_EQ(statusText(), QStringLiteral("Moved “b.pdf” to the Trash."));
    EXPECT_EQ(browser.selection(), a) << "another paper's selection stays";

    finish(browser.trash(a));
    EXPECT_EQ(statusText(), QStringLiteral("Moved “a.pdf” to the Trash."));
    EXPECT_EQ(browser.selection(), std::nullopt);
    EXPECT_TRUE(browser.files().isEmpty()) << "the store was read again";
    EXPECT_TRUE(QFileInfo::exists(scratch.path(QStringLiteral("share/Trash/files/a.pdf"))));
}

TEST_F(BrowserModelTest, ThumbnailsOfPapersThatVanishAreForgottenOnAReload)
{
    const QString kept = addPaper(QStringLiteral("kept.txt"));
    const QString trashed = addPaper(QStringLiteral("trashed.txt"));
    const QString tax = addBinder(QStringLiteral("Tax"));
    const QString filed = addPaper(QStringLiteral("filed.txt"), tax);
    settle();
    Thumbnails& thumbnails = browser.thumbnails();
    for (const QString& path : {kept, trashed, filed})
        thumbnails.load(path);
    ASSERT_TRUE(eventually([&] { return thumbnails.picture(kept) && thumbnails.picture(trashed) && thumbnails.picture(filed); }));

    finish(browser.trash(trashed));
    EXPECT_FALSE(thumbnails.picture(trashed));
    EXPECT_TRUE(thumbnails.picture(kept));
    EXPECT_TRUE(thumbnails.picture(filed)) << "a binder's papers are still there";
}

TEST_F(BrowserModelTest, AFailedTrashSaysWhyAndKeepsTheSelection)
{
    const QString gone = inPapers(QStringLiteral("gone.pdf"));
    browser.setSelection(gone);
    finish(browser.trash(gone));
    EXPECT_EQ(statusText(), QStringLiteral("No such file or directory.")) << "the system's own description";
    EXPECT_EQ(browser.selection(), gone);
}

TEST_F(BrowserModelTest, AHighlightIsClearedOnlyByItsOwnTarget)
{
    const struct {
        const char* id;
        bool on;
        const char* after; // nullptr: none
    } steps[] = {
        {"grid", true, "grid"},
        {"inbox", true, "inbox"},
        {"grid", false, "inbox"},
        {"grid", true, "grid"},
        {"inbox", false, "grid"},
        {"grid", false, nullptr},
        {"grid", false, nullptr},
    };
    QSignalSpy changes(&browser, &BrowserModel::dropHighlightChanged);
    for (const auto& step : steps) {
        browser.highlight(QString::fromUtf8(step.id), step.on);
        EXPECT_EQ(browser.dropHighlight(), step.after ? std::optional(QString::fromUtf8(step.after)) : std::nullopt)
            << step.id << " " << step.on;
    }
    EXPECT_EQ(changes.count(), 4) << "only real changes are announced";
}

// Papers with set dates, through a store that lists exactly what it is given.
TEST(BrowserModelFilesTest, PapersAreListedNewestFirst)
{
    const auto paper = [](const char* name, int day) {
        return ShelfFile{QStringLiteral("/p/") + QString::fromUtf8(name), QString::fromUtf8(name), FileKind::pdf,
                         QDateTime(QDate(2024, 5, day), QTime(9, 0), Qt::UTC)};
    };
    // In the store's order: ascending by date added, then name.
    const QList<ShelfFile> inbox{paper("old.pdf", 1), paper("a.pdf", 3), paper("b.pdf", 3), paper("new.pdf", 9)};
    const QList<ShelfFile> taxFiles{paper("w2.pdf", 2), paper("1099.pdf", 4)};
    const Binder tax{QStringLiteral("/p/Tax"), QStringLiteral("Tax"), 0, QDateTime(QDate(2024, 1, 1), QTime(), Qt::UTC), taxFiles};
    Prefs prefs;
    CabinetModel cabinet(prefs, std::make_unique<ShelfStore>(inbox, QList<Binder>{tax}),
                         std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}));
    BrowserModel browser(cabinet);

    const auto names = [&] {
        QStringList list;
        for (const ShelfFile& file : browser.files())
            list.append(file.name);
        return list;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("new.pdf"), QStringLiteral("b.pdf"), QStringLiteral("a.pdf"), QStringLiteral("old.pdf")}))
        << "equal dates in descending name order";

    QSignalSpy filesChanged(&browser, &BrowserModel::filesChanged);
    browser.open(tax.path);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1099.pdf"), QStringLiteral("w2.pdf")}));
    EXPECT_EQ(filesChanged.count(), 1);

    browser.open(QStringLiteral("/p/Renamed elsewhere"));
    EXPECT_FALSE(browser.binder());
    EXPECT_EQ(browser.current(), QStringLiteral("/p/Renamed elsewhere"));
    EXPECT_EQ(names().size(), 4) << "a folder that is no binder shows the Inbox";
}

} // namespace
