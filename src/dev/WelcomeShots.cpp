#include "dev/WelcomeShots.h"

#include "dev/RenderMode.h"
#include "dev/ShotList.h"
#include "onboarding/WelcomeColors.h"
#include "onboarding/WelcomeFlow.h"
#include "onboarding/WelcomeStage.h"
#include "onboarding/WelcomeView.h"
#include "paths/Paths.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <array>
#include <chrono>

namespace WelcomeShots {
namespace {

struct Page {
    const char* name;
    WelcomeFlow::Step step;
    // The sample paper was already let go over the demo cabinet.
    bool dropped;
};

constexpr std::array<Page, 6> pages{{
    {"1-meet", WelcomeFlow::Step::meet, false},
    {"2-put-away", WelcomeFlow::Step::putAway, false},
    {"3-put-away-done", WelcomeFlow::Step::putAway, true},
    {"4-take-out", WelcomeFlow::Step::takeOut, false},
    {"5-locker", WelcomeFlow::Step::locker, false},
    {"6-yours", WelcomeFlow::Step::yours, false},
}};

// Window pictures are taken at a pinned ratio, whatever the screen says.
constexpr double windowScale = 2;
constexpr double stageScale = 2;
// What the window is given to settle (layout, first paint) before it is captured.
constexpr std::chrono::milliseconds settle{800};

void runEventLoop(std::chrono::milliseconds length)
{
    QEventLoop loop;
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
}

// The real tour window, borderless and far off screen, in a fixed appearance.
QImage windowImage(WelcomeFlow& flow, bool dark)
{
    WelcomeView view(flow, WelcomeView::Setup{});
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setPalette(dark ? RenderMode::darkPalette() : RenderMode::lightPalette());
    view.setDark(dark);
    view.move(-4000, -4000);
    view.show();
    runEventLoop(settle);
    QImage image(view.size() * windowScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(windowScale);
    image.fill(Qt::transparent);
    view.render(&image);
    view.hide();
    return image;
}

// One page in one appearance: fresh settings and flow, the window, then the stage.
void shootPage(ShotList& windows, ShotList& stages, const Page& page, bool dark)
{
    Prefs prefs;
    WelcomeFlow flow(prefs, false, false, true, Paths::devRoot());
    flow.setStillFrames(true);
    if (flow.step() != page.step)
        flow.go(page.step);
    if (page.dropped)
        flow.dropped(true);

    const QString name = QLatin1String(page.name) + (dark ? QStringLiteral("-dark") : QString());
    windows.write(windowImage(flow, dark), name);

    flow.stage();
    const auto scheme = dark ? WelcomeColors::Scheme::dark : WelcomeColors::Scheme::light;
    stages.write(WelcomeStage::render(flow, scheme, stageScale), QStringLiteral("stage-") + name);
}

} // namespace

bool render(const QString& folder)
{
    // A folder that cannot be made shows as a failed write of every picture.
    QDir().mkpath(folder);
    ShotList windows(folder);
    ShotList stages(folder);
    for (const bool dark : {false, true}) {
        for (const Page& page : pages)
            shootPage(windows, stages, page, dark);
    }
    windows.print();
    return windows.failures() + stages.failures() == 0;
}

} // namespace WelcomeShots
