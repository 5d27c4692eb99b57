#include "dev/ScenarioMemory.h"

#include "cabinet/model/CabinetActions.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopController.h"
#include "dev/Runner.h"
#include "dev/ScenarioSteps.h"
#include "files/QuickLookController.h"
#include "locker/Locker.h"
#include "locker/LockerSetupFlow.h"
#include "onboarding/WelcomeFlow.h"
#include "platform/drops/PngRecoder.h"
#include "platform/processes/ProcessUsage.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <QWidget>

namespace ScenarioMemory {
namespace {

// Seconds each step of the tour is shown, so its stage draws and its staged actions run.
constexpr double tourStepSeconds = 1.5;
constexpr int drops = 20;

CabinetActions* actions(const Runner& runner)
{
    const CabinetModel* model = ScenarioSteps::cabinet(runner);
    return model ? model->actions() : nullptr;
}

// Every window but the desktop panel is closed, as the user closes them.
void closeWindows(const Runner& runner)
{
    const auto* desktop = runner.part<DesktopController>(QStringLiteral("desktop"));
    const QWidget* panel = desktop ? desktop->panel() : nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != panel && window->isVisible())
            window->close();
    }
}

// A photo-sized picture, so the papers drawn from it are real work to draw and to keep.
QByteArray photo(int n)
{
    QImage image(2400, 1800, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 120, 200));
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        for (int y = 0; y < image.height(); y += 60)
            painter.drawLine(0, y, image.width(), image.height() - y);
    }
    return PngRecoder::fromImage(image).value_or(QByteArray());
}

QCoro::Task<bool> tour(Runner& runner)
{
    CabinetActions* shell = actions(runner);
    if (!shell || !QMetaObject::invokeMethod(shell, "showWelcome", Q_ARG(bool, true)))
        co_return false;
    for (const WelcomeFlow::Step step : WelcomeFlow::steps) {
        auto* flow = runner.part<WelcomeFlow>(QStringLiteral("welcomeFlow"));
        if (!flow)
            co_return false;
        flow->go(step);
        co_await runner.pause(tourStepSeconds);
    }
    if (auto* flow = runner.part<WelcomeFlow>(QStringLiteral("welcomeFlow")))
        flow->finish();
    co_return true;
}

QCoro::Task<bool> lockerSetUp(Runner& runner)
{
    CabinetActions* shell = actions(runner);
    if (!shell)
        co_return false;
    shell->showLockerSetup();
    auto* flow = runner.part<LockerSetupFlow>(QStringLiteral("setupFlow"));
    if (!flow)
        co_return false;
    flow->showKey();
    flow->showConfirm();
    flow->setTyped(flow->key().section(u'-', -1));
    flow->create();
    QCoro::Task<bool> made = runner.wait(60, [&runner] {
        const auto* live = runner.part<LockerSetupFlow>(QStringLiteral("setupFlow"));
        return live && std::holds_alternative<LockerSetupFlow::Done>(live->step());
    });
    const bool done = co_await made;
    if (auto* live = runner.part<LockerSetupFlow>(QStringLiteral("setupFlow")))
        live->finish(done);
    co_return done;
}

QCoro::Task<bool> fileDrops(Runner& runner)
{
    const int before = int(ScenarioSteps::inbox(runner).size());
    for (int n = 0; n < drops; ++n) {
        const QString name = QStringLiteral("Photo %1.png").arg(n + 1, 2, 10, QLatin1Char('0'));
        const QString path = runner.make(name, QString());
        if (QFile file(path); file.open(QIODevice::WriteOnly))
            file.write(photo(n));
        runner.drop({QUrl::fromLocalFile(path)}, Runner::doors.center(), false);
        QCoro::Task<bool> filed = runner.wait(5, [&runner, want = before + n + 1] {
            return ScenarioSteps::inbox(runner).size() >= want;
        });
        if (!co_await filed)
            co_return false;
    }
    co_return true;
}

// The browser, settings and a preview of the last paper, each shown a while and closed.
QCoro::Task<> windows(Runner& runner)
{
    CabinetActions* shell = actions(runner);
    if (!shell)
        co_return;
    shell->showBrowser(std::nullopt);
    co_await runner.pause(2);
    const QList<ShelfFile> papers = ScenarioSteps::inbox(runner);
    if (CabinetModel* model = ScenarioSteps::cabinet(runner); model && !papers.isEmpty())
        model->quickLook().toggle(papers.last().path);
    co_await runner.pause(1);
    closeWindows(runner);
    if (CabinetActions* live = actions(runner))
        live->showSettings();
    co_await runner.pause(1);
    closeWindows(runner);
}

} // namespace

QCoro::Task<std::optional<std::uint64_t>> run(Runner& runner)
{
    if (!co_await tour(runner))
        co_return std::nullopt;
    co_await runner.pause(1);
    if (!co_await lockerSetUp(runner))
        co_return std::nullopt;
    if (!co_await fileDrops(runner))
        co_return std::nullopt;
    co_await windows(runner);
    if (CabinetModel* model = ScenarioSteps::cabinet(runner))
        model->closeDoors();
    // The application lets go of what the closed windows held a moment after the last one closed,
    // and gives back the pages freed while the doors shut a few seconds later: the rest outlasts both.
    co_await runner.pause(5);
    co_return ProcessUsage::residentBytes();
}

} // namespace ScenarioMemory
