/*
 * Reads the settings window as lines of text, compares them with the rows expected, and works its
 * controls to see what they change. The fixture supplies the surroundings: Prefs over an in-memory
 * store, a locker whose state a test can set, a login item in a scratch folder, and callbacks that
 * write their names into a list. A test arranges these and calls show(); form() and section() then
 * read the window, named() finds a control by what it shows, and click() works it. Changes made
 * outside the window must appear in it as well.
 */
#include "FormReader.h"
#include "PaletteSwap.h"
#include "RecordingWorkspace.h"
#include "locker/Locker.h"
#include "platform/desktop/Workspace.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "release/LoginItem.h"
#include "settings/Prefs.h"
#include "windows/SettingsView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The papers folder lies under the real home folder, so the window can shorten it to ~/Tavelin; a
// path elsewhere is shown whole.
const QString home = QDir::homePath();

class SettingsViewTest : public ::testing::Test {
protected:
    SettingsView::Fields fields()
    {
        SettingsView::Fields result;
        // Makes a callback that adds its name to the list of calls, so one comparison shows which
        // actions ran and in what order.
        const auto record = [this](const char* name) { return [this, name] { calls.append(QString::fromLatin1(name)); }; };
        result.setUpLocker = record("setUpLocker");
        result.lockNow = record("lockNow");
        result.useRecoveryKey = record("useRecoveryKey");
        result.showWelcome = record("showWelcome");
        result.editNote = record("editNote");
        result.sendFeedback = record("sendFeedback");
        // This and the next callback read the fixture's members at the time they are called, so a
        // test can change the key storage while the window is open.
        result.keyStorage = [this] { return storage; };
        result.updates = [this] { return updates; };
        result.supportPage = QUrl(QStringLiteral("https://example.org/support"));
        result.contactAddress = QStringLiteral("help@example.org");
        result.papersFolder = home + QStringLiteral("/Tavelin");
        result.lockerFile = QStringLiteral("/data/Tavelin/Locker.sparsebundle");
        result.workspace = &workspace;
        return result;
    }

    SettingsView& show(SettingsView::Fields given)
    {
        view = std::make_unique<SettingsView>(prefs, locker, loginItem, std::move(given));
        view->show();
        // A method that returns a value cannot use the ASSERT form, which returns nothing; a
        // failed wait is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    SettingsView& show() { return show(fields()); }

    QStringList form() const { return FormReader::sections(view->sections(), *view); }

    // The rows of one section, without its header.
    QStringList section(const QString& header) const
    {
        // Finds the exact header and takes the lines up to the next one. A section that is hidden
        // or absent gives an empty list.
        const QStringList all = form();
        const qsizetype start = all.indexOf(QStringLiteral("# ") + header);
        if (start < 0)
            return {};
        QStringList rows;
        for (qsizetype index = start + 1; index < all.size() && !all[index].startsWith(QStringLiteral("# ")); ++index)
            rows.append(all[index]);
        return rows;
    }

    // Accepts either the accessible name or the text FormReader gives. That text includes the
    // state: a size button is "<Large>" until chosen and "<Large*>" after, and a switch is found
    // by "[ ]" or "[x]", so the name also checks how the control stands. A swatch can be found by
    // its accessible name in either state.
    template <typename W>
    W* named(const QString& name) const
    {
        for (W* widget : view->findChildren<W*>()) {
            if ((widget->accessibleName() == name || FormReader::row(widget) == name) && widget->isVisibleTo(view.get()))
                return widget;
        }
        // Records the failure and still returns, so callers have to expect null; click() checks
        // for it.
        ADD_FAILURE() << "nothing shows " << name.toStdString();
        return nullptr;
    }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // A switch stretches across its row; the keyboard flips it wherever its box is drawn.
        if (qobject_cast<QCheckBox*>(widget))
            QTest::keyClick(widget, Qt::Key_Space);
        else
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Kept apart from Prefs so that a test can read the raw stored values behind it.
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    Prefs prefs{store};
    Locker locker{Locker::State::notSetUp, {}};
    RecordingWorkspace workspace;
    // The scratch folder, the path in it and the login item are each built from the one before, so
    // their order has to stay. The autostart folder itself does not exist at first.
    QTemporaryDir scratch;
    QString autostart = scratch.filePath(QStringLiteral("autostart"));
    LoginItem loginItem{{autostart, QByteArrayLiteral("/opt/Tavelin/tavelin")}};
    LockerKey::Storage storage = LockerKey::Storage::keychain;
    // Left empty, it stands for a build without updates, and the section then shows a single line
    // saying so.
    std::optional<SettingsView::UpdateControls> updates;
    QStringList calls;
    // Declared last, so the window is destroyed before the prefs, locker and workspace it was
    // given.
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsViewTest, ShowsEverySectionAndRowInOrder)
{
    show();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Tavelin Settings"));
    EXPECT_EQ(view->size(), QSize(460, 620));
    EXPECT_FALSE(view->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The store is empty, so the entries marked with * are the defaults. "# —" is the box without
    // a title at the end.
    const QStringList expected{
        "# Look",
        "Finish | Sage finish* | Terracotta finish | Cream finish | Slate finish",
        "Size | <Small> | <Medium*> | <Large>",
        "Lighting | <Automatic*> | <Day> | <Night>",
        "Night dims the tavelin for dark wallpapers. Automatic follows dark style.",
        "# Inside",
        "Light inside | Amber light* | Daylight light | Rose light | Moonlight light",
        "Plant on top | Money plant/Snake plant/Cactus/No plant = Money plant",
        "Note on the door | <Edit Note…>",
        "Tip: with the doors open, click the light to change it, or click the note to write on it.",
        "# Desktop",
        "[ ] Launch at login",
        "# Locker",
        "Not set up yet | <Set Up Locker…>",
        "# Updates",
        "Updates | Not available in this build",
        "# Help",
        "<Show Welcome Tour…>",
        "<Send Feedback…>",
        "<Support and common questions>",
        "Or write to help@example.org.",
        "# —",
        "Files live in ~/Tavelin.",
    };
    EXPECT_EQ(form(), expected);
    // Each swatch names its value for the pointer too.
    EXPECT_EQ(named<Swatch>(QStringLiteral("Cream finish"))->toolTip(), QStringLiteral("Cream"));
    EXPECT_EQ(named<Swatch>(QStringLiteral("Moonlight light"))->toolTip(), QStringLiteral("Moonlight"));
}

TEST_F(SettingsViewTest, LockerSectionFollowsTheLockersState)
{
    // %1 takes the idle time in words, which differ from the picker's for one minute: "a minute"
    // here, "1 minute" there.
    const QString caption = QStringLiteral(
        "Opens with your password. It locks itself when the doors close, after %1 without the keyboard or mouse, "
        "when your computer sleeps or locks, and when Tavelin quits or crashes. Without Tavelin, open "
        "Locker.sparsebundle with gocryptfs and enter your recovery key.");
    const QString picker = QStringLiteral("Lock when idle for | 1 minute/5 minutes/15 minutes/30 minutes = ");
    // Each state is paired with a key storage and an idle time, so one pass covers the status
    // line, the key line, the picker and the caption. Before set-up a single row remains.
    const struct {
        Locker::State state;
        LockerKey::Storage storage;
        int idle;
        QStringList rows;
        const char* action; // what the state's button runs; none for a spinner
    } cases[] = {
        {Locker::State::locked, LockerKey::Storage::keychain, 5,
         {"Locked | <Use Recovery Key…>", "Key | In your keyring", picker + "5 minutes",
          "<Show Locker File in File Manager>", caption.arg("5 minutes")},
         "useRecoveryKey"},
        {Locker::State::unlocked, LockerKey::Storage::sealed, 1,
         {"Open | <Lock Now>", "Key | Kept in your keyring", picker + "1 minute", "<Show Locker File in File Manager>",
          caption.arg("a minute")},
         "lockNow"},
        // No saved key is never shown as one.
        {Locker::State::unlocking, LockerKey::Storage::none, 30,
         {"Busy… | spinner", "Key | No saved key; use your recovery key", picker + "30 minutes",
          "<Show Locker File in File Manager>", caption.arg("30 minutes")},
         nullptr},
        {Locker::State::locking, LockerKey::Storage::keychain, 15,
         {"Busy… | spinner", "Key | In your keyring", picker + "15 minutes", "<Show Locker File in File Manager>",
          caption.arg("15 minutes")},
         nullptr},
        {Locker::State::notSetUp, LockerKey::Storage::keychain, 5, {"Not set up yet | <Set Up Locker…>"}, "setUpLocker"},
    };
    // One window stays open through all the cases, so its section has to follow the changes and
    // not just be right when built.
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        calls.clear();
        // A plain member that announces nothing, so it is set before the changes to the prefs and
        // the locker that make the window read it again.
        storage = c.storage;
        prefs.setLockerIdleMinutes(c.idle);
        locker.setPreviewState(c.state);
        EXPECT_EQ(section(QStringLiteral("Locker")), c.rows);
        // The part of the first row after the bar is the button as FormReader writes it: "Locked |
        // <Use Recovery Key…>" gives "<Use Recovery Key…>".
        if (c.action)
            click(named<QPushButton>(c.rows.first().section(QStringLiteral(" | "), 1)));
        // The calls were cleared for this case, so the list must hold the one action, or nothing
        // where a spinner stands in place of the button.
        EXPECT_EQ(calls, c.action ? QStringList{QString::fromLatin1(c.action)} : QStringList{});
    }
}

TEST_F(SettingsViewTest, EveryControlWritesThePrefsAtOnce)
{
    // The idle picker is shown only once a locker is set up, and it is used below.
    locker.setPreviewState(Locker::State::locked);
    show();
    click(named<Swatch>(QStringLiteral("Terracotta finish")));
    click(named<QPushButton>(QStringLiteral("<Large>")));
    click(named<QPushButton>(QStringLiteral("<Night>")));
    click(named<Swatch>(QStringLiteral("Rose light")));
    // On a closed pop-up the Down key chooses the next item: Money plant becomes Snake plant, and
    // 5 minutes becomes 15.
    QTest::keyClick(named<QComboBox>(QStringLiteral("Plant on top")), Qt::Key_Down);
    QTest::keyClick(named<QComboBox>(QStringLiteral("Lock when idle for")), Qt::Key_Down);

    const struct {
        const char* key;
        QVariant stored;
    } written[] = {
        {"finish", "terracotta"}, {"size", "large"}, {"lighting", "night"},
        {"lamp", "rose"},         {"plant", "snakePlant"}, {"lockerIdleMinutes", 15},
    };
    // Compared as strings, so it makes no difference whether the minutes are stored as a number or
    // as text.
    for (const auto& w : written)
        EXPECT_EQ(store->value(QString::fromLatin1(w.key)).toString(), w.stored.toString()) << w.key;
    EXPECT_TRUE(named<Swatch>(QStringLiteral("Terracotta finish"))->isCurrent());
    EXPECT_EQ(section(QStringLiteral("Look"))[1], QStringLiteral("Size | <Small> | <Medium> | <Large*>"));

    // A choice made elsewhere (the menu, the cabinet) shows here at once.
    prefs.setFinish(Finish::slate);
    // These go straight to the prefs with the window open; the rows below must change without any
    // click.
    prefs.setLamp(Lamp::daylight);
    prefs.setPlant(PlantKind::none);
    prefs.setLighting(Lighting::day);
    prefs.setLockerIdleMinutes(1);
    EXPECT_EQ(section(QStringLiteral("Look"))[0],
              QStringLiteral("Finish | Sage finish | Terracotta finish | Cream finish | Slate finish*"));
    EXPECT_EQ(section(QStringLiteral("Look"))[2], QStringLiteral("Lighting | <Automatic> | <Day*> | <Night>"));
    EXPECT_EQ(section(QStringLiteral("Inside"))[0],
              QStringLiteral("Light inside | Amber light | Daylight light* | Rose light | Moonlight light"));
    EXPECT_EQ(section(QStringLiteral("Inside"))[1],
              QStringLiteral("Plant on top | Money plant/Snake plant/Cactus/No plant = No plant"));
    // The third row of the section, after the status and the key.
    EXPECT_TRUE(section(QStringLiteral("Locker"))[2].endsWith(QStringLiteral("= 1 minute")));
}

TEST_F(SettingsViewTest, LoginSwitchShowsWhatTheSystemReports)
{
    show();
    // Reads the form again at every call, so each check sees the window as it is then.
    const auto desktop = [this] { return section(QStringLiteral("Desktop")); };

    // A file where the autostart folder should be: the entry cannot be written.
    QFile blocker(autostart);
    // An ordinary file at this path prevents a folder of the same name from being made, and so the
    // switch from taking effect.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    click(named<QCheckBox>(QStringLiteral("[ ] Launch at login")));
    // The second row is the reason for the failure. Stopping here on any other count keeps the
    // index below within the list.
    ASSERT_EQ(desktop().size(), 2);
    EXPECT_EQ(desktop()[0], QStringLiteral("[ ] Launch at login"));
    EXPECT_TRUE(desktop()[1].startsWith(QStringLiteral("Couldn’t change this: "))) << desktop()[1].toStdString();

    ASSERT_TRUE(blocker.remove());
    // Finding the switch as "[ ]" again confirms that it went back to off after the failure.
    click(named<QCheckBox>(QStringLiteral("[ ] Launch at login")));
    // One row in all: success also takes the earlier failure line away.
    EXPECT_EQ(desktop(), QStringList{"[x] Launch at login"});

    // Changed elsewhere while the window was closed: the next showing reads it afresh.
    view->hide();
    // Removes the entry without going through the login item, so the switch is right only if the
    // state is read from disk again.
    ASSERT_TRUE(QDir(autostart).removeRecursively());
    view->show();
    EXPECT_EQ(desktop(), QStringList{"[ ] Launch at login"});
}

TEST_F(SettingsViewTest, UpdatesAndHelpRunTheirActions)
{
    bool automatic = true;
    int checks = 0;
    // How to read the setting, how to write it, and what checks now. They have to be in place
    // before show(), which hands them to the window.
    updates = SettingsView::UpdateControls{[&] { return automatic; }, [&](bool on) { automatic = on; }, [&] { ++checks; }};
    // The button that shows the locker file exists only when a locker has been set up.
    locker.setPreviewState(Locker::State::locked);
    show();
    EXPECT_EQ(section(QStringLiteral("Updates")), (QStringList{"[x] Check for updates automatically", "<Check Now>"}));
    click(named<QCheckBox>(QStringLiteral("[x] Check for updates automatically")));
    click(named<QPushButton>(QStringLiteral("<Check Now>")));
    EXPECT_FALSE(automatic);
    EXPECT_EQ(checks, 1);
    // The callback wrote false, and the switch must show that value.
    EXPECT_EQ(section(QStringLiteral("Updates"))[0], QStringLiteral("[ ] Check for updates automatically"));

    for (const char* title : {"<Edit Note…>", "<Show Welcome Tour…>", "<Send Feedback…>", "<Support and common questions>",
                              "<Show Locker File in File Manager>"})
        click(named<QPushButton>(QString::fromUtf8(title)));
    // Three of the five buttons run recorded callbacks. The other two go through the workspace:
    // the support page is opened and the locker file is revealed.
    EXPECT_EQ(calls, (QStringList{"editNote", "showWelcome", "sendFeedback"}));
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/support"))});
    EXPECT_EQ(workspace.revealed, QStringList{QStringLiteral("/data/Tavelin/Locker.sparsebundle")});
}

TEST_F(SettingsViewTest, WithoutSiteOrAddressTheHelpOffersOnlyItsButtons)
{
    // The usual fields with the site and address taken out, so both the support button and the
    // line about writing must be gone.
    SettingsView::Fields given = fields();
    given.supportPage = QUrl();
    given.contactAddress.clear();
    // Outside the home folder, so the path must appear whole, without ~.
    given.papersFolder = QStringLiteral("/srv/scratch/Tavelin");
    show(std::move(given));
    EXPECT_EQ(section(QStringLiteral("Help")), (QStringList{"<Show Welcome Tour…>", "<Send Feedback…>"}));
    EXPECT_EQ(section(QStringLiteral("—")), QStringList{"Files live in /srv/scratch/Tavelin."});
}

TEST_F(SettingsViewTest, EscapeClosesTheWindowWhereverTheKeyboardIs)
{
    show();
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // setting it.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QPushButton* editNote = named<QPushButton>(QStringLiteral("<Edit Note…>"));
    ASSERT_NE(editNote, nullptr);
    editNote->setFocus();
    // Sent to a button inside the window: the key has to close the window from there, without
    // pressing the button.
    QTest::keyClick(editNote, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(calls.isEmpty()) << "and runs nothing";

    // Shown again, as the shell shows the kept window.
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // This time the key goes to the window itself, after a hide and a second showing of the same
    // object.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(SettingsViewTest, TheSupportLinkTakesTheLinkColourOfTheStyleInUse)
{
    show();
    QPushButton* link = named<QPushButton>(QStringLiteral("<Support and common questions>"));
    ASSERT_NE(link, nullptr);
    // A push button draws its text in the ButtonText role, so that is where the link colour has to
    // be put.
    EXPECT_EQ(link->palette().color(QPalette::ButtonText), view->palette().color(QPalette::Link));

    // Starts from the palette in use and changes just two colours, so the checks below can tell
    // the link's own colour from what it takes over from the window.
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Link, QColor(0x78, 0xAE, 0xED));
    const PaletteSwap swap(dark);
    // Lets the palette change reach the widgets before their colours are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(link->palette().color(QPalette::ButtonText), QColor(0x78, 0xAE, 0xED));
    EXPECT_EQ(link->palette().color(QPalette::Window), QColor(0x30, 0x30, 0x30)) << "the rest follows the window";
}

// Needs no window, so it runs without the fixture. One minute is the special case, worded to fit
// the caption's "after a minute without the keyboard or mouse"; the other values keep their
// number.
TEST(SettingsViewTexts, IdleText)
{
    const struct {
        int minutes;
        const char* text;
    } cases[] = {{1, "a minute"}, {5, "5 minutes"}, {15, "15 minutes"}, {30, "30 minutes"}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsView::idleText(c.minutes), QString::fromLatin1(c.text));
}

} // namespace
