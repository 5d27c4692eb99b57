#include "SeamFixture.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserView.h"
#include "browser/PaperList.h"
#include "cabinet/model/CabinetModel.h"
#include "files/Binder.h"
#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/LockerContext.h"
#include "locker/LockerPlaces.h"
#include "locker/RecoveryKey.h"
#include "platform/keyring/LibsecretLibrary.h"
#include "platform/keyring/PamAuthenticator.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

using namespace seam;

const QString python = QStringLiteral(SEAM_PYTHON);
const QString helpers = QStringLiteral(SEAM_HELPERS);

class DragSeamTest : public SeamFixture {
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        paper = papers() + QStringLiteral("/Field notes.txt");
        write(paper, paperBytes);
    }

    // Opens the cabinet's doors with a click and gives where the paper lies, once it is listed.
    QPoint openToPaper() { return openTo(Hit::file(paper, false)); }

    // The first window of Tavelin's other than its panel, once one is up.
    std::optional<QString> otherWindow()
    {
        std::optional<QString> other;
        eventually([&] {
            for (const QString& id : windowIdsOf(tavelin.pid())) {
                if (id != panelId)
                    other = id;
            }
            return other.has_value();
        });
        return other;
    }

    // Opens the browser on a binder with a click on its spine, and gives where the browser draws
    // the paper's tile on the screen: the same browser laid out at the size of the released one.
    QPoint openBrowserToPaper(const QString& binder, const QString& path)
    {
        EXPECT_TRUE(click(openTo(Hit::binder(binder))));
        const std::optional<QString> id = otherWindow();
        const std::optional<QRect> window = id ? geometryOf(*id) : std::nullopt;
        if (!window) {
            ADD_FAILURE() << "the browser did not open";
            return {};
        }
        const std::unique_ptr<CabinetModel> model = sameModel();
        BrowserModel browser(*model);
        browser.open(binder);
        BrowserPanel laidOut(browser);
        laidOut.setAttribute(Qt::WA_DontShowOnScreen);
        laidOut.resize(window->size());
        laidOut.show();
        BrowserGrid& grid = laidOut.view().grid();
        if (!eventually([&] { return grid.papers().indexOf(path).isValid(); })) {
            ADD_FAILURE() << "the browser shows no tile of " << path.toStdString();
            return {};
        }
        const QRect tile = grid.visualRect(grid.papers().indexOf(path));
        const QRect inWindow(grid.viewport()->mapTo(&laidOut, tile.topLeft()), tile.size());
        EXPECT_TRUE(eventually([&] { return drawsStill(*id, inWindow); })) << "the browser does not show the paper";
        return window->topLeft() + inWindow.center();
    }

    // Whether a window draws something other than a plain fill in an area, and it stands still.
    static bool drawsStill(const QString& window, const QRect& inWindow)
    {
        const QImage before = shownIn(window, inWindow);
        QTest::qWait(150);
        const QImage after = shownIn(window, inWindow);
        if (after.isNull() || after != before)
            return false;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) != after.pixel(0, 0))
                    return true;
            }
        }
        return false;
    }

    // What a GTK target got from a drop of one paper, checked to be a copy only; gives the path it
    // received.
    QString receivedCopy(const QString& record)
    {
        if (!eventually([&] { return QFile::exists(record); })) {
            ADD_FAILURE() << "the target got no drop";
            return {};
        }
        const QJsonObject got = QJsonDocument::fromJson(read(record)).object();
        EXPECT_EQ(got.value(QStringLiteral("actions")).toArray(), QJsonArray{QStringLiteral("copy")})
            << "a receiver that moves could take the paper away";
        EXPECT_EQ(got.value(QStringLiteral("chosen")).toString(), QStringLiteral("copy"));
        const QJsonObject received = got.value(QStringLiteral("received")).toObject();
        const QByteArray uris = QByteArray::fromHex(received.value(QStringLiteral("text/uri-list")).toString().toLatin1());
        EXPECT_FALSE(uris.isEmpty()) << "the receiver got no URI list: " << QJsonDocument(got).toJson().toStdString();
        return QUrl::fromEncoded(uris.split('\n').constFirst().trimmed()).toLocalFile();
    }

    // Drags from a point onto the GTK target beside the panel, and gives the path it received as
    // a copy only.
    QString dragToTarget(QPoint from)
    {
        const QString record = temp.filePath(QStringLiteral("record.json"));
        Child gtk;
        startHelper(gtk, QStringLiteral("drop_target.py"), QStringList{record} + place(beside()));
        EXPECT_TRUE(drag(from, beside().center(), [&](int) { return gtk.hasSaid("hovered"); }))
            << "the target never took the hover";
        return receivedCopy(record);
    }

    // Starts one of the helper clients and waits until its window is up.
    void startHelper(Child& child, const QString& script, const QStringList& arguments)
    {
        child.process().start(python, QStringList{helpers + u'/' + script} + arguments);
        ASSERT_TRUE(child.says("ready"));
    }

    QStringList place(const QRect& rect) const
    {
        return {QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
                QString::number(rect.height())};
    }

    const QByteArray paperBytes = QByteArray("field notes\n\0\xff\xfe binary tail", 27);
    QTemporaryDir temp;
    QString paper;
};

TEST_F(DragSeamTest, APaperDraggedToAGtkApplicationArrivesWithItsBytesAsACopyOnly)
{
    launch();
    const QPoint from = openToPaper();
    const QString path = dragToTarget(from);
    EXPECT_EQ(path, paper);
    EXPECT_EQ(read(path), paperBytes);
    EXPECT_EQ(read(paper), paperBytes) << "the paper stays where it was";
}

TEST_F(DragSeamTest, APaperDraggedFromTheBrowserArrivesWithItsBytesAsACopyOnly)
{
    const QString binder = papers() + QStringLiteral("/Trips");
    const QString ticket = binder + QStringLiteral("/Ticket.txt");
    QDir().mkpath(binder);
    write(binder + u'/' + QString::fromLatin1(Binder::colorFile), {});
    write(ticket, paperBytes);
    launch();
    const QPoint from = openBrowserToPaper(binder, ticket);
    const QString path = dragToTarget(from);
    EXPECT_EQ(path, ticket);
    EXPECT_EQ(read(path), paperBytes);
    EXPECT_EQ(read(ticket), paperBytes) << "the paper stays where it was";
}

TEST_F(DragSeamTest, APaperDraggedToTheFileManagerIsCopiedIntoItsFolder)
{
    launch();
    const QPoint from = openToPaper();
    const QString folder = temp.filePath(QStringLiteral("Desk"));
    QDir().mkpath(folder);
    Child files;
    QProcessEnvironment own = environment();
    own.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("file-manager")));
    files.process().setProcessEnvironment(own);
    files.process().setProcessChannelMode(QProcess::MergedChannels);
    files.process().start(QStringLiteral("pcmanfm"), {QStringLiteral("--no-desktop"), folder});
    ASSERT_TRUE(files.process().waitForStarted());
    const auto window = windowIdOf(files.pid());
    ASSERT_TRUE(window);
    const QRect target = beside();
    ASSERT_TRUE(xdotool({QStringLiteral("windowsize"), *window, QString::number(target.width()),
                         QString::number(target.height()), QStringLiteral("windowmove"), *window,
                         QString::number(target.x()), QString::number(target.y())}));
    // The window manager places the frame, so the window lands near the place asked for, not on it.
    std::optional<QRect> placed;
    ASSERT_TRUE(eventually([&] {
        placed = windowOf(files.pid());
        return placed && placed->size() == target.size() && (placed->topLeft() - target.topLeft()).manhattanLength() < 80;
    }));

    // Into the folder's pane, right of the places beside it. The file manager does not say when it
    // has taken the hover: a few moves over the pane give it the time.
    ASSERT_TRUE(drag(from, placed->topLeft() + QPoint(placed->width() * 3 / 4, placed->height() * 3 / 5),
                     [](int movesThere) { return movesThere >= 6; }));

    const QString arrived = folder + QStringLiteral("/Field notes.txt");
    EXPECT_TRUE(eventually([&] { return read(arrived) == paperBytes; })) << "nothing arrived in the folder";
    EXPECT_EQ(read(paper), paperBytes) << "the paper stays where it was";
}

// A link from a web browser, a text from an editor and a picture from an image viewer, dropped on
// the closed doors one after another, each become a paper of its own.
TEST_F(DragSeamTest, ALinkATextAndAPictureDraggedFromOtherApplicationsAreEachFiledAsAPaper)
{
    QImage picture(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 5, y * 7, 200));
    }
    const QString pictureFile = temp.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(picture.save(pictureFile));
    const QString text = QStringLiteral("Café list ✓\nmilk, eggs");
    const struct {
        QStringList source; // drag_source.py's kind and what it drags
        QString filed;      // the paper's name, as a wildcard
        std::function<bool(const QString&)> holds;
    } drops[] = {
        {{QStringLiteral("link"), QStringLiteral("https://example.org/guide/page.html"), QStringLiteral("Plan: Q3 / Budget")},
         QStringLiteral("Plan- Q3 - Budget.webloc"),
         [](const QString& path) { return read(path).contains("https://example.org/guide/page.html"); }},
        {{QStringLiteral("text"), text}, QStringLiteral("Café list ✓.txt"),
         [&](const QString& path) { return read(path) == (text + u'\n').toUtf8(); }},
        {{QStringLiteral("picture"), pictureFile}, QStringLiteral("Image *.png"),
         [&](const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32) == picture; }},
    };
    launch();
    const QRect source = beside();
    const QRect doors = areaOnScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false);
    // The top of the doors, well clear of the pointer and the icon it drags, shows the cabinet's hover.
    const QRect doorTops(doors.topLeft(), QSize(doors.width(), doors.height() / 4));
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.source.constFirst().toStdString());
        const QStringList before = QDir(papers()).entryList(QDir::Files);
        Child application;
        startHelper(application, QStringLiteral("drag_source.py"), drop.source + place(source));
        const std::optional<QImage> closed = stillShown(doorTops);
        ASSERT_TRUE(closed) << "the closed doors do not stand still";
        ASSERT_TRUE(drag(source.center(), doors.center(),
                         [&](int) { return application.hasSaid("accepted") && shown(doorTops) != *closed; }))
            << "the cabinet did not take the drag: the source " << (application.hasSaid("accepted") ? "had" : "never had")
            << " its answer, the doors " << (shown(doorTops) != *closed ? "showed" : "did not show") << " the hover, the panel "
            << (geometryOf(panelId) == panel ? "stayed" : "moved");

        // Matched by name, so that a paper filed under another name shows as such.
        QStringList added;
        EXPECT_TRUE(eventually([&] {
            added = QDir(papers()).entryList({drop.filed}, QDir::Files);
            for (const QString& name : before)
                added.removeAll(name);
            return !added.isEmpty();
        })) << "filed: " << QDir(papers()).entryList(QDir::Files).join(u", ").toStdString();
        ASSERT_EQ(added.size(), 1) << added.join(u", ").toStdString();
        EXPECT_TRUE(drop.holds(papers() + u'/' + added.constFirst())) << added.constFirst().toStdString();
        EXPECT_TRUE(application.says("ended"));
    }
}

// A real locker (gocryptfs over FUSE) of the scratch root holding one paper, its key in the
// session's keyring; Tavelin checks the user through PAM as it ships, with pam_wrapper and a
// pam_matrix service "tavelin" that knows the current user's password.
class LockerDragSeamTest : public DragSeamTest {
protected:
    void SetUp() override
    {
        DragSeamTest::SetUp();
        LockerContext made = context();
        Locker locker(made);
        QCoro::waitFor(locker.create(RecoveryKey::generate()));
        QCoro::waitFor(locker.unlock());
        lockerPaper = LockerPlaces::mountPoint(root()) + QStringLiteral("/Diary.txt");
        write(lockerPaper, paperBytes);
        QCoro::waitFor(locker.lock());
        ASSERT_FALSE(locker.isMounted());

        QDir().mkpath(temp.filePath(QStringLiteral("pam/services")));
        write(temp.filePath(QStringLiteral("pam/passdb")),
              QStringLiteral("%1:%2:tavelin\n").arg(PamAuthenticator::currentUser(), password).toUtf8());
        const QString module = QStringLiteral(PAM_MATRIX_MODULE);
        const QString passdb = temp.filePath(QStringLiteral("pam/passdb"));
        write(temp.filePath(QStringLiteral("pam/services/tavelin")),
              QStringLiteral("auth required %1 passdb=%2\naccount required %1 passdb=%2\n").arg(module, passdb).toUtf8());
    }

    void TearDown() override
    {
        // Whatever the test left open is closed with it, once Tavelin no longer holds it.
        tavelin.stop();
        Hdiutil::detachNow(context().tool, LockerPlaces::mountPoint(root()));
    }

    LockerContext context() const
    {
        LockerContext context = LockerContext::application(root(), [](QString) -> QCoro::Task<> { co_return; },
                                                           std::make_shared<const LibsecretLibrary>());
        context.tool = {QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
        context.watchdog = std::nullopt;
        return context;
    }

    QProcessEnvironment wrapped() const
    {
        QProcessEnvironment wrapped = environment();
        wrapped.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PAM_WRAPPER_LIBRARY));
        wrapped.insert(QStringLiteral("PAM_WRAPPER"), QStringLiteral("1"));
        wrapped.insert(QStringLiteral("PAM_WRAPPER_SERVICE_DIR"), temp.filePath(QStringLiteral("pam/services")));
        return wrapped;
    }

    bool mounted() const { return QFile::exists(lockerPaper); }

    // Opens the doors, clicks the locker and answers the password window as a user does.
    void unlockAsAUser()
    {
        openToPaper();
        ASSERT_TRUE(click(onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::locker; }, true)));
        const std::optional<QString> dialog = otherWindow();
        ASSERT_TRUE(dialog) << "no password window";
        // This test is about the drag: when a loaded window manager will not hand the keyboard over,
        // the keys go to the window itself, and why is said beside the run.
        QStringList into;
        if (!activate(*dialog)) {
            std::cerr << "the password window " << windowName(*dialog).toStdString() << " did not become active; "
                      << windowName(activeWindow()).toStdString() << " kept the keyboard\n";
            into = {QStringLiteral("--window"), *dialog};
        }
        ASSERT_TRUE(xdotool(QStringList{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40")} + into
                            + QStringList{password}));
        ASSERT_TRUE(xdotool(QStringList{QStringLiteral("key")} + into + QStringList{QStringLiteral("Return")}));
        ASSERT_TRUE(eventually([&] { return mounted(); })) << "the locker did not open";
    }

    const QString password = QStringLiteral("right horse");
    QString lockerPaper;
};

TEST_F(LockerDragSeamTest, ALockerPaperArrivesAsACopyThatIsGoneOnceTheLockerCloses)
{
    launch(wrapped());
    ASSERT_NO_FATAL_FAILURE(unlockAsAUser());
    const QString handoff = runtime() + QStringLiteral("/Tavelin-Handoff/");
    const ShelfFile inside{lockerPaper, QStringLiteral("Diary.txt"), FileKind::other, ShelfFile::distantPast()};
    // The open locker lists its papers a moment after the volume is up: it has once pointing at
    // where the paper lies shows the paper's name above it.
    const auto listed = [&] { return std::make_unique<Locker>(Locker::State::unlocked, QList<ShelfFile>{inside}); };
    const auto isPaper = [&](const Hit& hit) { return hit == Hit::file(lockerPaper, true); };
    const Named place = named(isPaper, listed());
    ASSERT_TRUE(eventually([&] { return showsName(place); })) << "the open locker shows no paper";
    const QPoint from = place.at;
    const QString copy = dragToTarget(from);
    EXPECT_TRUE(copy.startsWith(handoff)) << "handed out: " << copy.toStdString();
    EXPECT_EQ(read(copy), paperBytes);
    EXPECT_EQ(read(lockerPaper), paperBytes) << "the paper stays in the locker";

    // Quitting closes the locker and takes the copies with it.
    tavelin.process().terminate();
    ASSERT_TRUE(tavelin.process().waitForFinished(40000));
    EXPECT_FALSE(mounted());
    EXPECT_FALSE(QFile::exists(copy)) << "the handed-out copy outlived the locker";
}

} // namespace
