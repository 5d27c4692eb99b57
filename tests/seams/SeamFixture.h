#pragma once

#include "../cabinet/model/HitGrid.h"
#include "../platform/system/DiesWithTest.h"

#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopContentView.h"
#include "dev/ScratchRoot.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "paths/Paths.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "settings/CabinetSize.h"
#include "settings/Prefs.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// Tavelin as it ships, run as a second process under the test's X server and driven from outside
// with xdotool, and the other X clients the tests run beside it.

namespace seam {

constexpr int deadline = 20000;

inline bool eventually(const std::function<bool()>& condition, int milliseconds = deadline)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// Runs an X client to its end and gives its output; none when it failed.
inline std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

inline std::optional<QByteArray> xdotool(const QStringList& arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

// The windows an `xdotool search` with these conditions finds, one id each.
inline QStringList searchWindows(const QStringList& conditions)
{
    const auto ids = xdotool(QStringList{QStringLiteral("search")} + conditions);
    return ids ? QString::fromLatin1(ids->trimmed()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

// The visible windows of a process, waiting for the first to be mapped.
inline QStringList windowIdsOf(qint64 pid)
{
    return searchWindows({QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
}

inline std::optional<QString> windowIdOf(qint64 pid)
{
    const QStringList ids = windowIdsOf(pid);
    return ids.isEmpty() ? std::nullopt : std::optional(ids.constFirst());
}

// The cabinet's panel of a Tavelin process, waiting for it to be mapped: found by its title, since
// a first start maps the tour too, in no fixed order.
inline std::optional<QString> panelIdOf(qint64 pid)
{
    const QStringList found = searchWindows({QStringLiteral("--sync"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), QStringLiteral("^Tavelin$")});
    return found.size() == 1 ? std::optional(found.constFirst()) : std::nullopt;
}

// Where a window is on the screen.
inline std::optional<QRect> geometryOf(const QString& id)
{
    const auto shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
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
inline std::optional<QRect> windowOf(qint64 pid)
{
    const auto id = windowIdOf(pid);
    return id ? geometryOf(*id) : std::nullopt;
}

// The window that has the keyboard, as the window manager says.
inline QString activeWindow()
{
    return QString::fromLatin1(xdotool({QStringLiteral("getactivewindow")}).value_or(QByteArray()).trimmed());
}

// A window's title, for messages.
inline QString windowName(const QString& id)
{
    return QString::fromUtf8(xdotool({QStringLiteral("getwindowname"), id}).value_or("(none)").trimmed());
}

// Asks the window manager to activate a window until it is the active one: a busy machine can map a
// window a moment after it is listed, and a request made before that is lost.
inline bool activate(const QString& id)
{
    return eventually([&] {
        if (activeWindow() == id)
            return true;
        xdotool({QStringLiteral("windowactivate"), id});
        return false;
    });
}

inline QStringList moveTo(QPoint at)
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

inline bool pointTo(QPoint at)
{
    return xdotool(moveTo(at)).has_value();
}

// Only a press and release: what it did shows on the screen a moment later, for the test to wait for.
inline bool click(QPoint at)
{
    return xdotool(moveTo(at) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

// A real drag: a press at one point, moves about 0.15 s apart to another, small moves there until
// `answered` holds for the number of moves made there (the receiver has taken the hover), then the
// release. The release comes also when the receiver never answers, so that the drag ends; false then.
inline bool drag(QPoint from, QPoint to, const std::function<bool(int movesThere)>& answered)
{
    QStringList steps = moveTo(from) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int count = 8;
    for (int i = 1; i <= count; ++i)
        steps << QStringLiteral("sleep") << QStringLiteral("0.15") << moveTo(from + (to - from) * i / count);
    const bool pressed = xdotool(steps).has_value();
    int moves = 0;
    QElapsedTimer sinceMove;
    sinceMove.start();
    const bool taken = pressed && eventually([&] {
        if (answered(moves))
            return true;
        if (sinceMove.elapsed() >= 150) {
            pointTo(to + (moves % 2 ? QPoint(4, 2) : QPoint(2, 1)));
            ++moves;
            sinceMove.restart();
        }
        return false;
    });
    const bool released = xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}).has_value();
    return taken && released;
}

// A process of the test, ended with it, also when the test dies early.
class Child {
public:
    Child()
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        dieWithTest(process_);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    QProcess& process() { return process_; }
    qint64 pid() const { return process_.processId(); }

    // Asks the child to end, and kills it if it does not.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(30000))
            process_.kill();
        process_.waitForFinished();
    }

    // Whether the child has printed this line by now.
    bool hasSaid(const QByteArray& line)
    {
        while (process_.canReadLine())
            heard_.append(process_.readLine().trimmed());
        return heard_.contains(line);
    }

    // Waits until the child prints this line.
    bool says(const QByteArray& line)
    {
        return eventually([&] { return hasSaid(line) || process_.state() == QProcess::NotRunning; }) && hasSaid(line);
    }

private:
    QProcess process_;
    QList<QByteArray> heard_;
};

// A place in the open cabinet and the area above it where its name shows when pointed at.
struct Named {
    QPoint at;
    QRect name;
};

// Tavelin's release build over a scratch root of its own, its tour, hints and questions all done;
// and a cabinet model of the test's over the same papers that says where the released one draws what.
class SeamFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(root());
        QFile(root() + u'/' + ScratchRoot::marker).open(QIODevice::WriteOnly);
        for (const QString& folder : {runtime(), temp.filePath(QStringLiteral("data")), temp.filePath(QStringLiteral("config")),
                                      temp.filePath(QStringLiteral("cache"))})
            QDir().mkpath(folder);
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(papers());
        Prefs prefs(Paths::defaults(root()));
        prefs.setWelcomeDone(true);
        prefs.setFirstRunDone(true);
        prefs.setFirstDropDone(true);
        prefs.setLockerOfferDone(true);
        prefs.setFeedbackAskDone(true);
        prefs.setBindersSeeded(true);
        modelPrefs.setSize(prefs.size());
    }

    QString root() const { return temp.filePath(QStringLiteral("root")); }
    QString runtime() const { return temp.filePath(QStringLiteral("run")); }
    QString papers() const { return Paths::tavelinFolder(root()); }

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
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), temp.filePath(QStringLiteral("cache")));
        return environment;
    }

    // Starts Tavelin and waits for its panel on the screen.
    void launch(const QProcessEnvironment& environment)
    {
        tavelin.process().setProcessEnvironment(environment);
        tavelin.process().start(QStringLiteral(TAVELIN_EXECUTABLE));
        ASSERT_TRUE(tavelin.process().waitForStarted());
        const auto id = panelIdOf(tavelin.pid());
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

    // The bounds, in design points, of everything the released cabinet hits as wanted: the same
    // layout over the same papers, with the doors open or closed.
    QRectF designArea(const std::function<bool(const Hit&)>& wanted, bool doorsOpen, std::unique_ptr<Locker> locker = nullptr)
    {
        const std::unique_ptr<CabinetModel> model = sameModel(std::move(locker));
        if (doorsOpen)
            model->openDoors();
        const QRectF found = hitBounds(*model, wanted);
        if (found.isEmpty())
            ADD_FAILURE() << "nothing in the cabinet is hit as wanted";
        return found;
    }

    // Where the released panel draws an area of design points on the screen.
    QRect toScreen(const QRectF& design) const
    {
        if (design.isEmpty())
            return {};
        const double s = scale(modelPrefs.size());
        return QRectF(QPointF(design.x() * s, DesktopContentView::bubbleBand + design.y() * s), design.size() * s)
            .toRect()
            .translated(panel.topLeft());
    }

    QRect areaOnScreen(const std::function<bool(const Hit&)>& wanted, bool doorsOpen, std::unique_ptr<Locker> locker = nullptr)
    {
        return toScreen(designArea(wanted, doorsOpen, std::move(locker)));
    }

    QPoint onScreen(const std::function<bool(const Hit&)>& wanted, bool doorsOpen, std::unique_ptr<Locker> locker = nullptr)
    {
        return areaOnScreen(wanted, doorsOpen, std::move(locker)).center();
    }

    // Where what is hit as wanted lies in the open cabinet, and where its name shows above it.
    Named named(const std::function<bool(const Hit&)>& wanted, std::unique_ptr<Locker> locker = nullptr)
    {
        const QRectF found = designArea(wanted, true, std::move(locker));
        return {toScreen(found).center(), found.isEmpty() ? QRect() : toScreen(found + QMarginsF(8, 24, 8, 0))};
    }

    // What a window shows in an area of its own.
    static QImage shownIn(const QString& window, const QRect& inWindow)
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong(), inWindow.x(), inWindow.y(), inWindow.width(), inWindow.height())
            .toImage();
    }

    // What the released panel shows in an area of the screen.
    QImage shown(const QRect& area) const { return shownIn(panelId, area.translated(-panel.topLeft())); }

    // What an area shows with the pointer away, once it stands still; none when it keeps changing.
    std::optional<QImage> stillShown(const QRect& area)
    {
        QImage still;
        const bool settled = pointTo(away()) && eventually([&] {
            const QImage before = shown(area);
            QTest::qWait(150);
            still = shown(area);
            return before == still;
        }, settling);
        return settled ? std::optional(still) : std::nullopt;
    }

    // Whether pointing at a place changes what an area shows, and pointing away brings it back:
    // the pointer is over something that answers it. Only an area that stands still while the
    // pointer is away counts, so that nothing moving there passes for an answer.
    bool answersPointer(QPoint at, const QRect& area)
    {
        const std::optional<QImage> still = stillShown(area);
        if (!still || !pointTo(at))
            return false;
        const bool answered = eventually([&] { return shown(area) != *still; }, settling);
        return pointTo(away()) && answered && eventually([&] { return shown(area) == *still; }, settling);
    }

    // Whether pointing at the place shows its name: the doors are open and it is listed there.
    bool showsName(const Named& place) { return answersPointer(place.at, place.name); }

    // Opens the cabinet's doors with a click and gives where what is hit as wanted lies, once
    // pointing at it shows its name.
    QPoint openTo(const std::function<bool(const Hit&)>& wanted)
    {
        EXPECT_TRUE(click(onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false)));
        const Named place = named(wanted);
        EXPECT_TRUE(eventually([&] { return showsName(place); })) << "the doors do not open onto it";
        return place.at;
    }

    QPoint openTo(const Hit& inside)
    {
        return openTo([&](const Hit& hit) { return hit == inside; });
    }

    // Opens the doors to what is hit as wanted and clicks it; false unless it then shows selected
    // with the pointer away from it.
    bool selectInCabinet(const std::function<bool(const Hit&)>& wanted)
    {
        const QPoint at = openTo(wanted);
        const QRect card = named(wanted).name;
        const std::optional<QImage> unselected = stillShown(card);
        if (!unselected || !click(at))
            return false;
        return eventually([&] {
            const std::optional<QImage> now = stillShown(card);
            return now && *now != *unselected;
        });
    }

    // A free place on the screen beside the panel for another application's window.
    QRect beside() const
    {
        const int x = panel.center().x() > 960 ? 80 : 1280;
        return {x, 120, 520, 420};
    }

    // Where the pointer rests off the cabinet.
    QPoint away() const { return beside().center(); }

    static constexpr int settling = 3000;
    QTemporaryDir temp;
    Prefs modelPrefs{std::make_shared<MemoryDefaultsStore>()};
    Child tavelin;
    QString panelId;
    QRect panel;
};

} // namespace seam
