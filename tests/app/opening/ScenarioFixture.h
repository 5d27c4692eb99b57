#pragma once

#include "AppFixture.h"
#include "ScenarioPace.h"

#include "app/HarnessParts.h"
#include "dev/Runner.h"
#include "files/ShelfStore.h"

#include "../../support/RecordingWorkspace.h"

#include <QCoroTask>
#include <QDir>

#include <memory>

// A live application past its welcome tour, with a runner over it on the application's own clock;
// the tests shape the settings before start().
class ScenarioFixture : public AppFixture {
protected:
    ScenarioFixture() { prefs.setWelcomeDone(true); }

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

    AppDelegate delegate{setup()};
    RecordingWorkspace workspace;
    std::unique_ptr<Runner> runner;
};
