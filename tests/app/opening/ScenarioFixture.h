#pragma once

#include "AppFixture.h"
#include "ScenarioPace.h"

#include "app/HarnessParts.h"
#include "dev/Runner.h"
#include "files/ShelfStore.h"

#include "../../desktop/RecordingWindowing.h"
#include "../../support/RecordingWorkspace.h"

#include <QCoroTask>
#include <QDir>

#include <memory>

// A live application past its welcome tour, with a runner over it on the application's own clock;
// the tests shape the settings before start(). The offscreen platform has no window system that
// stacks windows: one played by the test keeps the panel below, until a test takes it away.
class ScenarioFixture : public AppFixture {
protected:
    ScenarioFixture() { prefs.setWelcomeDone(true); }

    AppDelegate::Setup stackedSetup()
    {
        AppDelegate::Setup stacked = setup();
        stacked.windowing = [this]() -> std::unique_ptr<DesktopWindowing> {
            if (!stacking)
                return DesktopWindowing::forPlatform();
            return std::make_unique<RecordingWindowing>(stacking);
        };
        return stacked;
    }

    void start()
    {
        delegate.start();
        delegate.model()->setWorkspace(&workspace);
        // The run starts once the launch has read the papers folder.
        QCoro::waitFor(delegate.model()->shelf().reload(false));
        QDir().mkpath(out());
        runner = std::make_unique<Runner>(
            out(), root.path(), [this](const QString& label) { return harnessPart(delegate, label); }, nullptr,
            ScenarioPace{clock}.pace());
    }

    QString out() const { return scratch.filePath(QStringLiteral("out")); }

    // None: the window system of the platform the tests run on.
    std::shared_ptr<RecordingWindowing::Record> stacking = std::make_shared<RecordingWindowing::Record>();
    AppDelegate delegate{stackedSetup()};
    RecordingWorkspace workspace;
    std::unique_ptr<Runner> runner;
};
