#include "app/Paths.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopContentView.h"
#include "dev/ScratchRoot.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/MemoryDefaultsStore.h"
#include "settings/CabinetSize.h"
#include "settings/Prefs.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct Ran {
    bool ok = false;
    QString output;
};

// Runs an X client to its end; ok when it exited with 0.
Ran runClient(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode() == 0, QString::fromUtf8(process.readAllStandardOutput())};
}

Ran xdotool(const QStringList& arguments)
{
    return runClient(QStringLiteral("xdotool"), arguments);
}

bool eventually(const std::function<bool()>& done, int milliseconds = 20000)
{
    return QTest::qWaitFor(done, milliseconds);
}

// Tavelin's release build in a scratch root holding one paper, its first run's questions all
// answered, with a cabinet model of the test's own over the same papers to find where they lie.
class PreviewSeamTest : public ::testing::Test {
protected:
    PreviewSeamTest()
    {
        QDir().mkpath(root());
        QFile(root() + u'/' + ScratchRoot::marker).open(QIODevice::WriteOnly);
        for (const QString& folder : {runtime(), temp.filePath(QStringLiteral("data")), temp.filePath(QStringLiteral("config")),
                                      temp.filePath(QStringLiteral("cache"))})
            QDir().mkpath(folder);
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(papers());
        QFile paper(papers() + QStringLiteral("/Receipt.txt"));
        paper.open(QIODevice::WriteOnly);
        paper.write("Two coffees, one croissant.\n");
        paper.close();

        Prefs settings(Paths::defaults(root()));
        settings.setWelcomeDone(true);
        settings.setFirstRunDone(true);
        settings.setFirstDropDone(true);
        settings.setLockerOfferDone(true);
        settings.setFeedbackAskDone(true);
        settings.setBindersSeeded(true);
        size = settings.size();
    }

    ~PreviewSeamTest() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            if (!app.waitForFinished(30000))
                app.kill();
            app.waitForFinished();
        }
    }

    QString root() const { return temp.filePath(QStringLiteral("root")); }
    QString runtime() const { return temp.filePath(QStringLiteral("run")); }
    QString papers() const { return Paths::tavelinFolder(root()); }

    void start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVELIN_ROOT"), root());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), temp.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), temp.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(TAVELIN_EXECUTABLE), QStringList());
        ASSERT_TRUE(app.waitForStarted());
    }

    QString pid() const { return QString::number(app.processId()); }

    // Tavelin's visible windows with this exact title.
    QStringList windowsNamed(const QString& title) const
    {
        const Ran found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid(),
                                   QStringLiteral("--name"), u'^' + QRegularExpression::escape(title) + u'$'});
        return found.ok ? found.output.split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }

    // The window's top-left corner on the screen.
    static QPoint origin(const QString& window)
    {
        const Ran shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QPoint at;
        for (const QString& line : shell.output.split(u'\n')) {
            if (line.startsWith(QStringLiteral("X=")))
                at.setX(line.mid(2).toInt());
            if (line.startsWith(QStringLiteral("Y=")))
                at.setY(line.mid(2).toInt());
        }
        return at;
    }

    static bool viewable(const QString& window)
    {
        return runClient(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).output.contains(QStringLiteral("Map State: IsViewable"));
    }

    // Where, on the screen, the panel shows the middle of everything hit as wanted, with the doors
    // closed or open: the same layout over the same papers, pressed well inside its edges.
    QPoint onScreen(const QPoint& panel, bool doorsOpen, const std::function<bool(const Hit&)>& wanted)
    {
        Prefs look(std::make_shared<MemoryDefaultsStore>());
        look.setSize(size);
        auto store = std::make_unique<ShelfStore>(papers(), ShelfStore::Options{.organizesBinders = true});
        QCoro::waitFor(store->start());
        CabinetModel model(look, std::move(store), std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}));
        if (doorsOpen)
            model.openDoors();
        QRectF found;
        for (double y = 0; y < 650; y += 2) {
            for (double x = 0; x < 560; x += 2) {
                const std::optional<Hit> hit = model.hit({x, y});
                if (hit && wanted(*hit))
                    found |= QRectF(x, y, 1, 1);
            }
        }
        if (found.isEmpty()) {
            ADD_FAILURE() << "nothing in the cabinet is hit as wanted";
            return {};
        }
        const double s = scale(size);
        return panel + QPointF(found.center().x() * s, DesktopContentView::bubbleBand + found.center().y() * s).toPoint();
    }

    static bool click(QPoint at)
    {
        return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("sleep"),
                        QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")})
            .ok;
    }

    QTemporaryDir temp;
    CabinetSize size{};
    QProcess app;
};

TEST_F(PreviewSeamTest, SpaceOnAClickedPaperShowsItInAWindowOfItsOwnAndSpaceAgainHidesIt)
{
    start();
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Tavelin")).size() == 1; }))
        << "the cabinet's panel comes up";
    const QString panel = windowsNamed(QStringLiteral("Tavelin")).first();
    const QPoint corner = origin(panel);
    const QString paper = papers() + QStringLiteral("/Receipt.txt");

    ASSERT_TRUE(click(onScreen(corner, false, [](const Hit& hit) { return hit.kind == Hit::Kind::door; })));
    ASSERT_TRUE(click(onScreen(corner, true, [&](const Hit& hit) { return hit.kind == Hit::Kind::file && hit.path == paper; })));
    EXPECT_TRUE(windowsNamed(QStringLiteral("Receipt.txt")).isEmpty()) << "a click alone previews nothing";
    // Off the cabinet, so that Space previews what the click selected, not what the pointer is over.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("1800"), QStringLiteral("60")}).ok);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}).ok);
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Receipt.txt")).size() == 1; }))
        << "Space shows a window of Tavelin named after the paper";
    const QString preview = windowsNamed(QStringLiteral("Receipt.txt")).first();
    EXPECT_NE(preview, panel);
    EXPECT_TRUE(viewable(preview));
    EXPECT_TRUE(eventually([&] { return xdotool({QStringLiteral("getwindowfocus")}).output.trimmed() == preview; }))
        << "the preview has the keyboard";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}).ok);
    EXPECT_TRUE(eventually([&] { return !viewable(preview); })) << "Space again hides it";
    EXPECT_TRUE(eventually([&] { return xdotool({QStringLiteral("getwindowfocus")}).output.trimmed() == panel; }))
        << "the cabinet has the keyboard back";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}).ok);
    EXPECT_TRUE(eventually([&] { return viewable(preview); })) << "and Space on the cabinet shows it once more";
}

} // namespace
