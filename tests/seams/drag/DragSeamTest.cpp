#include "app/Paths.h"
#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserView.h"
#include "browser/PaperList.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopContentView.h"
#include "files/Binder.h"
#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/LockerContext.h"
#include "locker/LockerPlaces.h"
#include "locker/RecoveryKey.h"
#include "platform/PamAuthenticator.h"
#include "settings/CabinetSize.h"
#include "settings/Prefs.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString python = QStringLiteral(SEAM_PYTHON);
const QString helpers = QStringLiteral(SEAM_HELPERS);
constexpr int deadline = 20000;

bool eventually(const std::function<bool()>& condition, int milliseconds = deadline)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// Runs an X client (xdotool) to its end and gives its output; none when it failed.
std::optional<QByteArray> x11(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The visible windows of a process, waiting for the first to be mapped.
QStringList windowIdsOf(qint64 pid)
{
    const auto ids = x11({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--pid"), QString::number(pid)});
    if (!ids)
        return {};
    return QString::fromLatin1(ids->trimmed()).split(u'\n', Qt::SkipEmptyParts);
}

std::optional<QString> windowIdOf(qint64 pid)
{
    const QStringList ids = windowIdsOf(pid);
    return ids.isEmpty() ? std::nullopt : std::optional(ids.constFirst());
}

// Where a window is on the screen.
std::optional<QRect> geometryOf(const QString& id)
{
    const auto shell = x11({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    if (!shell)
        return std::nullopt;
    QMap<QByteArray, int> values;
    for (const QByteArray& line : shell->split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

// Where the first visible window of a process is on the screen, once it is mapped.
std::optional<QRect> windowOf(qint64 pid)
{
    const auto id = windowIdOf(pid);
    return id ? geometryOf(*id) : std::nullopt;
}

// A press at one point, moves about 0.15 s apart, and the release at another: a real drag.
bool drag(QPoint from, QPoint to)
{
    QStringList steps{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                      QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int count = 8;
    for (int i = 1; i <= count; ++i) {
        const QPoint at = from + (to - from) * i / count;
        steps << QStringLiteral("sleep") << QStringLiteral("0.15") << QStringLiteral("mousemove")
              << QString::number(at.x()) << QString::number(at.y());
    }
    for (const QPoint nudge : {QPoint(2, 1), QPoint(4, 2)})
        steps << QStringLiteral("sleep") << QStringLiteral("0.15") << QStringLiteral("mousemove")
              << QString::number(to.x() + nudge.x()) << QString::number(to.y() + nudge.y());
    steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    return x11(steps).has_value();
}

bool click(QPoint at)
{
    return x11({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("sleep"),
                QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                QStringLiteral("2")})
        .has_value();
}

// A process of the test, ended with it.
class Child {
public:
    Child() { process_.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(30000))
                process_.kill();
            process_.waitForFinished();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    QProcess& process() { return process_; }
    qint64 pid() const { return process_.processId(); }

    // Waits for the next line the child prints.
    QByteArray line()
    {
        eventually([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; });
        return process_.readLine().trimmed();
    }

private:
    QProcess process_;
};

// Tavelin as it ships over a scratch root of its own, its tour and hints done, one paper on its
// shelves; and a cabinet model over the same folder that says where the released one draws what.
class DragSeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(root());
        QFile(root() + QStringLiteral("/.tavelin-scratch")).open(QIODevice::WriteOnly);
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(papers());
        {
            Prefs prefs(Paths::defaults(root()));
            prefs.setWelcomeDone(true);
            prefs.setFirstRunDone(true);
            prefs.setFirstDropDone(true);
            prefs.setLockerOfferDone(true);
            prefs.setFeedbackAskDone(true);
            prefs.setBindersSeeded(true);
        }
        paper = papers() + QStringLiteral("/Field notes.txt");
        write(paper, paperBytes);
    }

    QString root() const { return temp.filePath(QStringLiteral("root")); }
    QString runtime() const { return temp.filePath(QStringLiteral("run")); }
    QString papers() const { return root() + QStringLiteral("/Tavelin"); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVELIN_ROOT"), root());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), temp.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")));
        return environment;
    }

    // Starts Tavelin and waits for its panel on the screen.
    void launch(const QProcessEnvironment& environment)
    {
        tavelin.process().setProcessEnvironment(environment);
        tavelin.process().start(QStringLiteral(TAVELIN_EXECUTABLE));
        ASSERT_TRUE(tavelin.process().waitForStarted());
        const auto id = windowIdOf(tavelin.pid());
        ASSERT_TRUE(id);
        panelId = *id;
        const auto frame = geometryOf(panelId);
        ASSERT_TRUE(frame);
        panel = *frame;
    }

    void launch() { launch(environment()); }

    // A cabinet model over the same papers folder as the released one, with a locker as given.
    std::unique_ptr<CabinetModel> sameModel(std::unique_ptr<Locker> locker = nullptr)
    {
        auto store = std::make_unique<ShelfStore>(papers(), ShelfStore::Options{.organizesBinders = true});
        QCoro::waitFor(store->start());
        if (!locker)
            locker = std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{});
        return std::make_unique<CabinetModel>(modelPrefs, std::move(store), std::move(locker));
    }

    // Where the released cabinet draws what is hit as wanted, on the screen: the same layout over
    // the same papers, with the doors open or closed.
    QPoint onScreen(const std::function<bool(const Hit&)>& wanted, bool doorsOpen, std::unique_ptr<Locker> locker = nullptr)
    {
        return areaOnScreen(wanted, doorsOpen, std::move(locker)).center();
    }

    // The bounds of everything the released cabinet hits as wanted, on the screen, widened by
    // `around` in design points.
    QRect areaOnScreen(const std::function<bool(const Hit&)>& wanted, bool doorsOpen,
                       std::unique_ptr<Locker> locker = nullptr, const QMarginsF& around = {})
    {
        const std::unique_ptr<CabinetModel> model = sameModel(std::move(locker));
        if (doorsOpen)
            model->openDoors();
        QRectF found;
        for (double y = 0; y < 650; y += 2) {
            for (double x = 0; x < 560; x += 2) {
                const auto hit = model->hit({x, y});
                if (hit && wanted(*hit))
                    found |= QRectF(x, y, 1, 1);
            }
        }
        if (found.isEmpty()) {
            ADD_FAILURE() << "nothing in the cabinet is hit as wanted";
            return {};
        }
        found += around;
        const double s = scale(modelPrefs.size());
        return QRectF(QPointF(found.x() * s, DesktopContentView::bubbleBand + found.y() * s), found.size() * s)
            .toRect()
            .translated(panel.topLeft());
    }

    // What the released panel shows in an area of the screen.
    QImage shown(const QRect& area) const
    {
        const QRect inPanel = area.translated(-panel.topLeft());
        return QGuiApplication::primaryScreen()
            ->grabWindow(panelId.toULongLong(), inPanel.x(), inPanel.y(), inPanel.width(), inPanel.height())
            .toImage();
    }

    // Whether pointing at a place changes what an area shows, and pointing away brings it back:
    // the pointer is over something that answers it. Only an area that stands still while the
    // pointer is away counts, so that nothing moving there passes for an answer.
    bool answersPointer(QPoint at, const QRect& area)
    {
        const auto pointTo = [](QPoint point) {
            return x11({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())}).has_value();
        };
        constexpr int settling = 3000;
        QImage still;
        const bool settled = pointTo(beside().center()) && eventually([&] {
            const QImage before = shown(area);
            QTest::qWait(150);
            still = shown(area);
            return before == still;
        }, settling);
        if (!settled || !pointTo(at))
            return false;
        const bool answered = eventually([&] { return shown(area) != still; }, settling);
        return pointTo(beside().center()) && answered && eventually([&] { return shown(area) == still; }, settling);
    }

    // Opens the cabinet's doors with a click and gives where the paper lies.
    QPoint openToPaper()
    {
        openDoors();
        return onScreen([&](const Hit& hit) { return hit == Hit::file(paper, false); }, true);
    }

    void openDoors()
    {
        EXPECT_TRUE(click(onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false)));
    }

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
        openDoors();
        EXPECT_TRUE(click(onScreen([&](const Hit& hit) { return hit == Hit::binder(binder); }, true)));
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
        return window->topLeft() + grid.viewport()->mapTo(&laidOut, tile.center());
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
        EXPECT_TRUE(drag(from, beside().center()));
        return receivedCopy(record);
    }

    // A free place on the screen beside the panel for another application's window.
    QRect beside() const
    {
        const int x = panel.center().x() > 960 ? 80 : 1280;
        return {x, 120, 520, 420};
    }

    // Starts one of the helper clients and waits until its window is up.
    void startHelper(Child& child, const QString& script, const QStringList& arguments)
    {
        child.process().start(python, QStringList{helpers + u'/' + script} + arguments);
        ASSERT_EQ(child.line(), "ready");
    }

    QStringList place(const QRect& rect) const
    {
        return {QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
                QString::number(rect.height())};
    }

    const QByteArray paperBytes = QByteArray("field notes\n\0\xff\xfe binary tail", 27);
    QTemporaryDir temp;
    QString paper;
    Prefs modelPrefs;
    Child tavelin;
    QString panelId;
    QRect panel;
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
    ASSERT_TRUE(x11({QStringLiteral("windowsize"), *window, QString::number(target.width()),
                     QString::number(target.height()), QStringLiteral("windowmove"), *window,
                     QString::number(target.x()), QString::number(target.y())}));
    // The window manager places the frame, so the window lands near the place asked for, not on it.
    std::optional<QRect> placed;
    ASSERT_TRUE(eventually([&] {
        placed = windowOf(files.pid());
        return placed && placed->size() == target.size() && (placed->topLeft() - target.topLeft()).manhattanLength() < 80;
    }));

    // Into the folder's pane, right of the places beside it.
    ASSERT_TRUE(drag(from, placed->topLeft() + QPoint(placed->width() * 3 / 4, placed->height() * 3 / 5)));

    const QString arrived = folder + QStringLiteral("/Field notes.txt");
    EXPECT_TRUE(eventually([&] { return read(arrived) == paperBytes; })) << "nothing arrived in the folder";
    EXPECT_EQ(read(paper), paperBytes) << "the paper stays where it was";
}

TEST_F(DragSeamTest, ALinkDraggedFromABrowserIsFiledUnderItsTitle)
{
    launch();
    const QRect source = beside();
    Child browser;
    startHelper(browser, QStringLiteral("link_source.py"),
                QStringList{QStringLiteral("https://example.org/guide/page.html"), QStringLiteral("Plan: Q3 / Budget")}
                    + place(source));
    const QPoint onCabinet = onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false);

    ASSERT_TRUE(drag(source.center(), onCabinet));

    const QString filed = papers() + QStringLiteral("/Plan- Q3 - Budget.webloc");
    EXPECT_TRUE(eventually([&] { return QFile::exists(filed); }))
        << "filed as: " << QDir(papers()).entryList(QDir::Files).join(u", ").toStdString();
    EXPECT_TRUE(read(filed).contains("https://example.org/guide/page.html"));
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
        // Whatever the test left open is closed with it.
        Hdiutil::detachNow(context().tool, LockerPlaces::mountPoint(root()));
    }

    LockerContext context() const
    {
        LockerContext context = LockerContext::application(root(), [](QString) -> QCoro::Task<> { co_return; });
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
        openDoors();
        ASSERT_TRUE(click(onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::locker; }, true)));
        const std::optional<QString> dialog = otherWindow();
        ASSERT_TRUE(dialog) << "no password window";
        ASSERT_TRUE(x11({QStringLiteral("windowactivate"), QStringLiteral("--sync"), *dialog}));
        ASSERT_TRUE(x11({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), password}));
        ASSERT_TRUE(x11({QStringLiteral("key"), QStringLiteral("Return")}));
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
    const QPoint from = onScreen(isPaper, true, listed());
    const QRect nameAbove = areaOnScreen(isPaper, true, listed(), QMarginsF(8, 24, 8, 0));
    ASSERT_TRUE(eventually([&] { return answersPointer(from, nameAbove); })) << "the open locker shows no paper";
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
