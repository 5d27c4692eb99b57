/*
 * Drives the browser window through its widgets and the model behind it, with real files and
 * folders on disk: a binder is a folder beside the Inbox's papers. A test writes its files, calls
 * settle() so that model and view take them in, then acts by mouse, keys, menu actions or calls on
 * the model. The results are read from the labels, tabs and tiles, from the model and from the
 * disk. What would leave the program, opening a file or showing it in the file manager, is read
 * from the lists in workspace. The last two tests need no window and check how names are shortened
 * and how wide columns are.
 */
#include "BrowserWindowFixture.h"

#include "browser/TabScroll.h"
#include "files/QuickLookController.h"

#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class BrowserViewTest : public BrowserWindowFixture {
protected:
    // A separator becomes "-", so one comparison covers the entries, their order and their
    // grouping.
    static QStringList texts(const QMenu& menu)
    {
        QStringList list;
        for (const QAction* action : menu.actions())
            list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    }

    // Null both when no entry has that exact title and when the entry found has no submenu.
    QMenu* submenu(const QMenu& menu, const QString& title) const
    {
        for (const QAction* action : menu.actions()) {
            if (action->text() == title)
                return action->menu();
        }
        return nullptr;
    }
};

TEST_F(BrowserViewTest, TheHeaderCountsThePapersShown)
{
    const struct {
        int papers;
        const char* expected;
    } cases[] = {{0, "0 papers"}, {1, "1 paper"}, {3, "3 papers"}};
    for (const auto& c : cases) {
        // The cases share one window and folder. Emptying the folder first makes the count that of
        // this case alone, whatever the order of the cases.
        for (const QString& name : Scratch::names(papers()))
            QFile::remove(papers() + u'/' + name);
        for (int i = 0; i < c.papers; ++i)
            addPaper(QStringLiteral("p%1.pdf").arg(i));
        settle();
        EXPECT_EQ(labelText("paperCount"), QString::fromUtf8(c.expected)) << c.papers;
    }
}

TEST_F(BrowserViewTest, TheInboxAndABinderShowTheirOwnHeaders)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    addPaper(QStringLiteral("a.pdf"), tax);
    settle();
    // isVisible() is false for each child of a hidden window, so without this the checks for a
    // hidden button would pass for the wrong reason and those for a visible one would fail.
    panel.show();

    EXPECT_EQ(labelText("binderName"), QStringLiteral("Inbox"));
    EXPECT_FALSE(view().binderButton().isVisible()) << "no binder menu in the Inbox";
    EXPECT_TRUE(view().newBinderButton().isVisible());
    QTest::mouseDClick(view().findChild<QLabel*>(QStringLiteral("binderName")), Qt::LeftButton);
    EXPECT_FALSE(browser.renamingBinder()) << "the Inbox cannot be renamed";

    // No settle() is needed here: the header follows open() at once, since the change is in the
    // model and not on disk.
    browser.open(tax);
    EXPECT_EQ(labelText("binderName"), QStringLiteral("Tax"));
    EXPECT_EQ(labelText("paperCount"), QStringLiteral("1 paper"));
    EXPECT_TRUE(view().binderButton().isVisible());
    EXPECT_EQ(view().binderButton().toolTip(), QStringLiteral("Binder"));
    QTest::mouseDClick(view().findChild<QLabel*>(QStringLiteral("binderName")), Qt::LeftButton);
    EXPECT_TRUE(browser.renamingBinder());
    ASSERT_NE(view().headerField(), nullptr);
    EXPECT_EQ(view().headerField()->placeholderText(), QStringLiteral("Binder name"));
}

// Eight binders are the limit for the button: at 8 it is hidden, at 7 it returns.
TEST_F(BrowserViewTest, TheNewBinderButtonGoesAtEightBinders)
{
    QStringList folders;
    for (int i = 0; i < 8; ++i)
        folders.append(addBinder(QStringLiteral("B%1").arg(i)));
    settle();
    panel.show();
    EXPECT_FALSE(view().newBinderButton().isVisible());

    // The folder is removed behind the model's back, so the button has to follow what is found on
    // disk.
    QDir(folders.last()).removeRecursively();
    settle();
    EXPECT_TRUE(view().newBinderButton().isVisible()) << "back at 7";
    EXPECT_EQ(view().newBinderButton().toolTip(), QStringLiteral("New binder"));
}

TEST_F(BrowserViewTest, TheColourSubmenuChecksTheBindersOwnColour)
{
    const QString mustard = addBinder(QStringLiteral("Tax")); // colour 1
    const QString odd = addBinder(QStringLiteral("Odd"));
    // The binder's colour is kept in this file inside its folder. The number 12 is outside the
    // eight entries 0 to 7, so no entry may be checked.
    QFile colour(odd + QStringLiteral("/.binder"));
    ASSERT_TRUE(colour.open(QIODevice::WriteOnly | QIODevice::Truncate));
    colour.write(R"({"color": 12})");
    // Closing writes out what QFile still buffers; settle() would otherwise let the model read an
    // incomplete file.
    colour.close();
    settle();

    const struct {
        QString folder;
        int checked; // -1: none
    } cases[] = {{mustard, 1}, {odd, -1}};
    for (const auto& c : cases) {
        browser.open(c.folder);
        QMenu menu;
        view().fillBinderMenu(menu);
        EXPECT_EQ(texts(menu), (QStringList{QStringLiteral("Rename Binder…"), QStringLiteral("Colour"), QStringLiteral("-"),
                                            QStringLiteral("Remove Binder")}));
        QMenu* colours = submenu(menu, QStringLiteral("Colour"));
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(texts(*colours), (QStringList{QStringLiteral("Blue"), QStringLiteral("Mustard"), QStringLiteral("Green"),
                                                QStringLiteral("Terracotta"), QStringLiteral("Plum"), QStringLiteral("Teal"),
                                                QStringLiteral("Lavender"), QStringLiteral("Tan")}));
        // The entry's position is the colour's number, so colour 1 must check the second entry,
        // Mustard, and no other. With -1 the comparison is false for each entry, which demands
        // that all eight are unchecked.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(colours->actions().at(i)->isChecked(), i == c.checked) << c.folder.toStdString() << " entry " << i;
    }
}

TEST_F(BrowserViewTest, RenameBinderInTheBinderMenuOpensTheHeadersNameField)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    settle();
    browser.open(tax);
    QMenu menu;
    view().fillBinderMenu(menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    // Triggering the action does what choosing it would, without opening the menu on the screen.
    // The field that appears starts with the present name, not empty.
    menu.actions().first()->trigger();
    EXPECT_TRUE(browser.renamingBinder());
    ASSERT_NE(view().headerField(), nullptr);
    EXPECT_EQ(view().headerField()->text(), QStringLiteral("Tax"));
}

// How much of an icon is painted, and how light its painted pixels are on average (0 to 255).
struct Ink {
    int pixels = 0;
    int lightness = 0;
};

Ink inkOf(const QIcon& icon)
{
    // Drawn at twice the density, 16 x 16 gives up to 32 x 32 pixels. ARGB32 is not premultiplied,
    // so a half-transparent pixel still reports its own colour and not a darkened one.
    const QImage image = icon.pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Faint edge pixels are left out, as they would count as ink without being visible as
            // such.
            if (colour.alpha() > 64) {
                ++ink.pixels;
                sum += colour.lightness();
            }
        }
    }
    // An icon without ink gets lightness 0, which also avoids a division by zero. That value looks
    // like a very dark symbol, so a check for darkness means something only together with one on
    // the number of pixels.
    ink.lightness = ink.pixels ? int(sum / ink.pixels) : 0;
    return ink;
}

TEST_F(BrowserViewTest, HeaderSymbolsAreDrawnWithoutAnIconThemeInThePalettesColours)
{
    // No icon theme anywhere: only what Tavelin draws itself can show.
    QTemporaryDir nothing;
    // The search paths and the theme name belong to the whole process. They are kept here and set
    // back below, so that later tests find them unchanged.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({nothing.path()});
    QIcon::setThemeName(QStringLiteral("none"));
    const QString tax = addBinder(QStringLiteral("Tax"));
    settle();
    // Built only after the theme has been switched off, so that nothing looked up during
    // construction can come from a theme.
    BrowserPanel fresh(browser);
    browser.open(tax);
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Window, QColor(0x202020));

    for (const char* name : {"newBinder", "showInFileManager", "binderMenu"}) {
        const auto* button = fresh.view().findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        const Ink onLight = inkOf(button->icon());
        EXPECT_GT(onLight.pixels, 20) << name << " shows a symbol";
        EXPECT_LT(onLight.lightness, 100) << name << " is dark on a light window";
        // The same button is asked again without being rebuilt, so its icon has to take its colour
        // from the palette when it is drawn. The light palette is set again before the next button
        // is measured.
        QApplication::setPalette(dark);
        EXPECT_GT(inkOf(button->icon()).lightness, 155) << name << " is light on a dark window";
        QApplication::setPalette(light);
    }

    browser.open(std::nullopt);
    const QPixmap tray = fresh.view().findChild<QLabel*>(QStringLiteral("marker"))->pixmap();
    // grab() renders the panel although it was never shown. It has to happen before the search
    // paths are restored, or a theme could supply the symbol.
    const QImage inbox = fresh.view().grab().toImage();
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    EXPECT_GT(inkOf(QIcon(tray)).pixels, 20) << "the Inbox's tray in the header";
    // The Inbox tab's marker: its tray before the title.
    const BinderTab* tab = fresh.view().tabs().first();
    const QPoint at = tab->mapTo(&fresh.view(), QPoint(0, 0));
    int marker = 0;
    // The tab's own colour, taken in the middle near its top edge and away from the marker, serves
    // as the reference.
    const QColor fill = inbox.pixelColor(at + QPoint(tab->width() / 2, 2));
    for (int y = 4; y < tab->height() - 4; ++y) {
        // Counts the pixels in the 11 columns from 10 to 20 whose lightness differs from the tab's
        // by more than 40, so it works for a marker darker or lighter than the tab.
        for (int x = 10; x < 21; ++x)
            marker += qAbs(inbox.pixelColor(at + QPoint(x, y)).lightness() - fill.lightness()) > 40;
    }
    EXPECT_GT(marker, 8) << "the Inbox tab's tray";
}

TEST_F(BrowserViewTest, TabsKeepTheirWidthAndTheRowScrollsByWheelDragAndSelection)
{
    QStringList binders;
    // Twelve binders show up although the button for new ones goes at eight. With the Inbox that
    // makes 13 tabs, too many for the row.
    for (int i = 1; i <= 12; ++i)
        binders.append(addBinder(QStringLiteral("Binder number %1").arg(i, 2, 10, QLatin1Char('0'))));
    settle();
    showWindow();
    const QList<BinderTab*> tabs = view().tabs();
    ASSERT_EQ(tabs.size(), 13);
    for (const BinderTab* tab : tabs)
        EXPECT_EQ(tab->width(), tab->sizeHint().width()) << tab->look().title.toStdString() << " keeps its natural width";
    TabScroll& row = view().tabScroll();
    QScrollBar& bar = *row.horizontalScrollBar();
    EXPECT_FALSE(row.horizontalScrollBar()->isVisible()) << "no indicators";
    // The row must really overflow. Without anything to scroll, the checks below could not tell a
    // working row from a broken one.
    ASSERT_GT(bar.maximum(), 0);

    // An upright wheel turned towards the user moves the row to the right.
    const QPoint over = tabs.at(1)->mapTo(row.viewport(), tabs.at(1)->rect().center());
    // The turn is purely vertical, one notch of 120 with a negative sign for towards the user, so
    // the sideways movement has to come from the row's own handling.
    QWheelEvent wheel(over, row.viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(row.viewport(), &wheel);
    EXPECT_GT(bar.value(), 0) << "the wheel scrolls sideways";
    bar.setValue(0);

    // Dragging a tab to the left moves the row and clicks nothing.
    BinderTab* second = tabs.at(2);
    const QPoint from = second->rect().center();
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, from);
    // A move with the button held reports no button as its cause but the left one as pressed. The
    // drag needs that state to tell it from mere hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(120, 0)), second->mapToGlobal(QPointF(from - QPoint(120, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &move);
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, from - QPoint(120, 0));
    EXPECT_EQ(bar.value(), 120) << "dragged by 120 pixels";
    // No value stands for the Inbox, which was open before the drag. Had the release counted as a
    // click, the binder would be open now.
    EXPECT_EQ(browser.current(), std::nullopt) << "a drag is not a click";

    // Selecting the last binder brings its tab wholly into view.
    bar.setValue(0);
    browser.open(binders.last());
    // Fetched again from the view instead of from the list taken before open().
    BinderTab* last = view().tabs().last();
    ASSERT_TRUE(last->look().selected);
    // The row may scroll only once events are handled, so the position is awaited and not read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.value() > 0; }));
    const QRect shown(last->mapTo(row.viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(row.viewport()->rect().contains(shown)) << "the selected tab is in view";
}

TEST_F(BrowserViewTest, ATilesPictureCastsNoSquareShadow)
{
    // The drawn sheet leaves the sides of its square transparent.
    browser.thumbnails().drawOnly();
    const QString paper = addPaper(QStringLiteral("a.pdf"));
    settle();
    showWindow();
    // The picture is not there at once. Grabbing the tile earlier could show something other than
    // the drawn sheet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.thumbnails().picture(paper) != nullptr; }));
    const QModelIndex index = grid().papers().indexOf(paper);
    ASSERT_TRUE(index.isValid());
    const QRect tile = grid().visualRect(index);
    const QImage shown = grid().viewport()->grab().toImage();
    // The picture's square is centred in the tile; this is its left edge in the viewport's
    // coordinates, which the grabbed image shares.
    const int left = tile.left() + (tile.width() - FileTile::pictureSize) / 2;
    // One pixel inside the tile but outside the picture's square, so this is the plain background.
    const QColor background = shown.pixelColor(tile.left() + 1, tile.top() + FileTile::inset + 32);
    for (const int y : {8, 32, 60}) {
        // Three pixels inside the square, where the sheet leaves it transparent. A shadow cast by
        // the whole square would tint these pixels, so they must equal the background exactly.
        const QPoint beside(left + 3, tile.top() + FileTile::inset + y);
        EXPECT_EQ(shown.pixelColor(beside), background) << "beside the sheet at " << y;
    }
}

TEST_F(BrowserViewTest, TheEmptyStateNamesTheInboxOrTheBinder)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    settle();
    panel.show();
    // Both labels are looked up once and read again after open(), so the view has to change their
    // text in place and not replace them.
    const auto* title = grid().emptyState().findChild<QLabel*>(QStringLiteral("emptyTitle"));
    const auto* hint = grid().emptyState().findChild<QLabel*>(QStringLiteral("emptyHint"));
    EXPECT_TRUE(grid().emptyState().isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("The Inbox is empty"));
    EXPECT_EQ(hint->text(), QStringLiteral("Drag papers here, or onto a binder in the tavelin."));
    EXPECT_TRUE(grid().emptyState().testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks and drops go through";

    browser.open(tax);
    EXPECT_EQ(title->text(), QStringLiteral("Nothing in Tax yet"));

    addPaper(QStringLiteral("a.pdf"), tax);
    settle();
    EXPECT_FALSE(grid().emptyState().isVisible());
}

TEST_F(BrowserViewTest, TheFooterShowsTheHintUntilThereIsAStatus)
{
    EXPECT_EQ(labelText("status"),
              QStringLiteral("Drag papers in or out, or onto a tab to file them. Hold Ctrl to copy."));
    const QString gone = papers() + QStringLiteral("/gone.pdf");
    // This file was never created, so there is nothing to move to the Trash; the attempt must
    // still leave a message in the footer.
    finish(browser.trash(gone));
    EXPECT_EQ(labelText("status"), statusText());
    EXPECT_FALSE(statusText().isEmpty());
    // Opening a folder clears the status, even when it is the Inbox that is already shown.
    browser.open(std::nullopt);
    EXPECT_EQ(labelText("status"),
              QStringLiteral("Drag papers in or out, or onto a tab to file them. Hold Ctrl to copy."));
}

TEST_F(BrowserViewTest, TabsFollowTheStoreAndOpenTheirFolder)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    addPaper(QStringLiteral("a.pdf"), tax);
    addPaper(QStringLiteral("b.pdf"), tax);
    addPaper(QStringLiteral("c.pdf"));
    settle();
    const QList<BinderTab*> tabs = view().tabs();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs.at(0)->look().title, QStringLiteral("Inbox"));
    // The Inbox counts only its own paper and not the two inside the binder.
    EXPECT_EQ(tabs.at(0)->look().count, 1);
    EXPECT_FALSE(tabs.at(0)->look().tint);
    EXPECT_TRUE(tabs.at(0)->look().selected);
    EXPECT_EQ(tabs.at(1)->look().title, QStringLiteral("Tax"));
    EXPECT_EQ(tabs.at(1)->look().count, 2);
    EXPECT_EQ(tabs.at(1)->look().tint, QColor(0xC9A15B)) << "Mustard";

    panel.show();
    QTest::mouseClick(tabs.at(1), Qt::LeftButton);
    EXPECT_EQ(browser.current(), tax);
    EXPECT_TRUE(view().tabs().at(1)->look().selected);
    EXPECT_FALSE(view().tabs().at(0)->look().selected);

    // Highlighting is separate from selection and goes by the folder's path, as the model knows
    // it.
    browser.highlight(tax, true);
    EXPECT_TRUE(view().tabs().at(1)->look().highlighted);
    browser.highlight(tax, false);
    EXPECT_FALSE(view().tabs().at(1)->look().highlighted);

    // The binder being shown disappears from disk. The selection must not stay on a folder without
    // a tab.
    QDir(tax).removeRecursively();
    settle();
    ASSERT_EQ(view().tabs().size(), 1);
    EXPECT_TRUE(view().tabs().at(0)->look().selected) << "a shown folder that is no binder any more: the Inbox";
}

TEST_F(BrowserViewTest, TheContextMenuListsItsItemsInOrder)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    const QString bills = addBinder(QStringLiteral("Bills"));
    const QString paper = addPaper(QStringLiteral("a.pdf"));
    settle();
    QStringList binderOrder;
    // The expected order is read from the shelf, so the test does not depend on how binders are
    // sorted.
    for (const Binder& b : shelf().binders())
        binderOrder.append(b.name);

    // A copy, so it stays usable when open() changes the list it came from.
    const ShelfFile file = browser.files().first();
    auto menu = FileTile::menu(browser, file);
    EXPECT_EQ(texts(*menu), (QStringList{QStringLiteral("Open"), QStringLiteral("Preview"), QStringLiteral("Show in File Manager"),
                                         QStringLiteral("-"), QStringLiteral("Rename…"), QStringLiteral("Move to"),
                                         QStringLiteral("-"), QStringLiteral("Move to Trash")}));
    EXPECT_EQ(texts(*submenu(*menu, QStringLiteral("Move to"))), binderOrder) << "in the Inbox: every binder, no Inbox";

    browser.open(tax);
    // The file is still the one from the Inbox. The destinations therefore depend on the folder
    // shown in the browser, not on where the file lies.
    auto inBinder = FileTile::menu(browser, file);
    EXPECT_EQ(texts(*submenu(*inBinder, QStringLiteral("Move to"))), (QStringList{QStringLiteral("Inbox"), QStringLiteral("Bills")}))
        << "in a binder: the Inbox first, the shown binder left out";

    browser.open(std::nullopt);
    // The spy has to exist before the action is triggered, or a status set immediately would be
    // missed.
    QSignalSpy status(&browser, &BrowserModel::statusChanged);
    submenu(*menu, QStringLiteral("Move to"))->actions().at(binderOrder.indexOf(QStringLiteral("Bills")))->trigger();
    // wait() returns only for a new signal, so the count is tested first in case the status has
    // already changed.
    ASSERT_TRUE(status.count() > 0 || status.wait(20000));
    EXPECT_TRUE(QFile::exists(bills + QStringLiteral("/a.pdf")));
    EXPECT_FALSE(QFile::exists(paper));

    auto reveal = FileTile::menu(browser, file);
    // The third entry is Show in File Manager. The paper has been moved by now, but the menu still
    // holds the old description, so the old path is what arrives.
    reveal->actions().at(2)->trigger();
    EXPECT_EQ(workspace.revealed, QStringList{paper});
}

TEST_F(BrowserViewTest, ASingleClickSelectsAndADoubleClickOpens)
{
    const QString pdf = addPaper(QStringLiteral("a.pdf"));
    // The name says PDF but the content is a shell script. A double click must go by the content
    // and show the file in the file manager instead of opening it.
    const QString script = scratch.write(QStringLiteral("Tavelin/run.pdf"), "#!/bin/sh\necho hi\n");
    settle();
    showWindow();

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, tileCentre(pdf));
    EXPECT_EQ(browser.selection(), pdf);
    EXPECT_TRUE(workspace.opened.isEmpty()) << "a single click only selects";

    // Two pixels from the lower right corner, clear of the two tiles.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, QPoint(grid().viewport()->width() - 2, grid().viewport()->height() - 2));
    EXPECT_EQ(browser.selection(), std::nullopt) << "a click on the background clears the selection";

    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, tileCentre(pdf));
    EXPECT_EQ(browser.selection(), pdf);
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});

    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, tileCentre(script));
    EXPECT_EQ(workspace.opened.size(), 1) << "a script is never opened";
    EXPECT_EQ(workspace.revealed, QStringList{script});
}

TEST_F(BrowserViewTest, ThePapersNameFieldCommitsOnReturnAndCancelsOnEscape)
{
    const QString paper = addPaper(QStringLiteral("a.pdf"));
    settle();
    showWindow();
    browser.setSelection(paper);

    // F2 and Return on the grid both start renaming; the first is cancelled here and the second
    // carried through.
    QTest::keyClick(&grid(), Qt::Key_F2);
    auto* field = grid().viewport()->findChild<FocusedField*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Name"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(browser.renaming(), std::nullopt);
    EXPECT_TRUE(panel.isVisible()) << "Escape in a field does not close the window";
    EXPECT_TRUE(QFile::exists(paper));

    QTest::keyClick(&grid(), Qt::Key_Return);
    field = nullptr;
    // The cancelled field may still be among the viewport's children, so only a visible one is
    // taken.
    for (auto* candidate : grid().viewport()->findChildren<FocusedField*>()) {
        if (candidate->isVisible())
            field = candidate;
    }
    ASSERT_NE(field, nullptr);
    field->selectAll();
    // Only the base name is typed, and the paper becomes b.pdf: the extension is kept.
    QTest::keyClicks(field, QStringLiteral("b"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(papers() + QStringLiteral("/b.pdf")));
    EXPECT_FALSE(QFile::exists(paper));
}

TEST_F(BrowserViewTest, TheNewBinderFieldCancelsOnEscapeAndCommitsOnFocusLoss)
{
    showWindow();
    QTest::mouseClick(&view().newBinderButton(), Qt::LeftButton);
    ASSERT_NE(view().headerField(), nullptr);
    EXPECT_EQ(view().headerField()->placeholderText(), QStringLiteral("New binder name"));
    QTest::keyClicks(view().headerField(), QStringLiteral("Tax"));
    QTest::keyClick(view().headerField(), Qt::Key_Escape);
    EXPECT_FALSE(browser.addingBinder());
    // The name had already been typed, so this shows that Escape discards it and makes no folder.
    EXPECT_FALSE(QFileInfo::exists(papers() + QStringLiteral("/Tax")));

    QTest::mouseClick(&view().newBinderButton(), Qt::LeftButton);
    FocusedField* field = view().headerField();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Bills"));
    // Moving the focus to the grid takes it from the field, as a click there would. The folder is
    // looked for right away, so the commit must happen during the focus change.
    grid().setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QFileInfo(papers() + QStringLiteral("/Bills")).isDir()) << "clicking elsewhere commits";
}

TEST_F(BrowserViewTest, KeysActOnTheSelection)
{
    const QString a = addPaper(QStringLiteral("a.pdf"));
    settle();
    showWindow();

    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_FALSE(model->quickLook().isShown()) << "nothing to preview without a selection";
    // Without a selection Delete has nothing to act on, and the only paper must survive.
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(a));

    browser.setSelection(a);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_TRUE(model->quickLook().isShown());
    EXPECT_EQ(model->quickLook().path(), a);

    // The same key is sent twice, first alone and then with Ctrl, so only the modifier can account
    // for the paper going to the Trash.
    QTest::keyClick(&grid(), Qt::Key_Backspace);
    EXPECT_TRUE(QFile::exists(a)) << "Backspace alone trashes nothing";

    QSignalSpy status(&browser, &BrowserModel::statusChanged);
    QTest::keyClick(&grid(), Qt::Key_Backspace, Qt::ControlModifier);
    // The trash runs on the thread pool, which a loaded machine may keep waiting for seconds.
    ASSERT_TRUE(!status.isEmpty() || status.wait(30000));
    EXPECT_EQ(statusText(), QStringLiteral("Moved “a.pdf” to the Trash."));
    EXPECT_FALSE(QFile::exists(a));

    // With the focus in the grid, Escape closes the window; in a name field it only cancels the
    // editing.
    QTest::keyClick(&grid(), Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(BrowserViewTest, ATileDraggedOutOffersACopyOfTheRealFile)
{
    const QString paper = addPaper(QStringLiteral("a.pdf"));
    EXPECT_EQ(BrowserGrid::dragActions, Qt::DropActions(Qt::CopyAction)) << "never a move of the real file";
    EXPECT_EQ(BrowserGrid::dragData(paper)->urls(), QList<QUrl>{QUrl::fromLocalFile(paper)});
}

TEST_F(BrowserViewTest, OnlyTilesInViewAskForTheirPictures)
{
    for (int i = 0; i < 60; ++i)
        addPaper(QStringLiteral("p%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    settle();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Paints at once and not at some later event, so the tiles in view have asked for their
    // pictures before the number is read.
    grid().viewport()->repaint();
    const int asked = browser.thumbnails().generations();
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 60) << "a 520 x 460 window shows a few rows of four";
}

TEST(FileTileNameTest, ALongNameIsShortenedInTheMiddle)
{
    const QFontMetrics metrics(FileTile::nameFont(QApplication::font()));
    const QString shortName = QStringLiteral("a.pdf");
    EXPECT_EQ(FileTile::twoLines(shortName, metrics, 100), shortName);

    // The 200 letters in the middle cannot fit into two lines of 100, so they have to give way
    // while the beginning and the extension stay readable.
    const QString longName = QStringLiteral("Beginning ") + QString(200, u'x') + QStringLiteral(" end.pdf");
    const QString shown = FileTile::twoLines(longName, metrics, 100);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Beg"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("pdf"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // The text is laid out again in a rectangle 1000 high, tall enough for a third line to show up
    // in the measured height.
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, 100, 1000), Qt::TextWrapAnywhere, shown).height(), 2 * metrics.lineSpacing());
}

TEST(BrowserGridColumnsTest, ColumnsStayBetween100And132)
{
    // Inside 12 points of margin, as many columns of 100 as fit with 6 between, then stretched.
    const struct {
        int width;
        int column;
    } cases[] = {
        {520, 119},  // 496 inside: 4 columns, (496 - 18) / 4
        {380, 114},  // 356 inside: 3 columns, (356 - 12) / 3
        {1000, 103}, // 976 inside: 9 columns, (976 - 48) / 9
        {323, 132},  // 299 inside: 2 columns of 146, held at 132
        {124, 100},  // 100 inside: one column
        {100, 100},  // narrower than one column: still one of 100
    };
    // With n columns there are n - 1 gaps, so n is (inside + 6) / 106 rounded down: for 520 that
    // is 502 / 106, giving 4. The width is rounded down too, as 344 / 3 = 114.67 gives 114;
    // rounding up could make the row wider than the space it has.
    for (const auto& c : cases)
        EXPECT_EQ(BrowserGrid::columnWidth(c.width), c.column) << c.width;
}

} // namespace
