#pragma once

#include "cabinet/model/CabinetActions.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/PlantMotion.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/desktop/Workspace.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include "../../files/Scratch.h"
#include "RecordingWorkspace.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const Hit& hit, std::ostream* out)
{
    *out << "Hit(" << int(hit.kind) << ", \"" << hit.path.toStdString() << "\", " << (hit.inLocker ? "in locker" : "outside") << ")";
}

inline void PrintTo(const DropTarget& target, std::ostream* out)
{
    *out << "DropTarget(" << int(target.kind) << ", \"" << target.folder.toStdString() << "\")";
}

// The shell played by a test: every request is written down as "name(argument)".
class RecordingActions final : public CabinetActions {
public:
    QStringList requests;

    void showLockerSetup() override { requests.append(QStringLiteral("showLockerSetup()")); }
    void showBrowser(const std::optional<QString>& path) override
    {
        requests.append(QStringLiteral("showBrowser(%1)").arg(path.value_or(QStringLiteral("none"))));
    }
    void showNoteEditor() override { requests.append(QStringLiteral("showNoteEditor()")); }
    void showFeedback(const QString& source) override { requests.append(QStringLiteral("showFeedback(%1)").arg(source)); }
    void showRecoveryEntry(const std::optional<QString>& reason) override
    {
        requests.append(QStringLiteral("showRecoveryEntry(%1)").arg(reason.value_or(QStringLiteral("none"))));
    }
    void showSettings() override { requests.append(QStringLiteral("showSettings()")); }
    void showCabinet() override { requests.append(QStringLiteral("showCabinet()")); }
    void requestQuit() override { ++quits; }
    UpdateOffer updateOffer() const override { return offer ? offer() : UpdateOffer{}; }
    bool takesFeedback() const override { return feedback; }

    int quits = 0;
    // What the menus are offered of the updater; nothing when none.
    std::function<UpdateOffer()> offer;
    bool feedback = true;
};

// A cabinet model over a papers folder in a temporary folder and a preview locker that is not set
// up, with settings in memory, a clock moved by hand, and the shell, the desktop and the motion
// setting played by the test.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() { remake(std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{})); }

    // A new model over the same papers folder with this locker.
    void remake(std::unique_ptr<Locker> locker)
    {
        model.reset();
        auto store = std::make_unique<ShelfStore>(scratch.path(QStringLiteral("Tavelin")),
                                                  ShelfStore::Options{.createIfMissing = true, .organizesBinders = true});
        finish(store->start());
        model = std::make_unique<CabinetModel>(prefs, std::move(store), std::move(locker), clock);
        model->setActions(actions.get());
        model->setWorkspace(&workspace);
        model->setReduceMotion([this] { return reduceMotion; });
    }

    Locker& locker() const { return model->locker(); }

    ShelfStore& shelf() const { return model->shelf(); }
    QString papers() const { return shelf().folder(); }

    // A paper in the papers folder, or in a binder's folder when given.
    QString addPaper(const QString& name, const QString& folder = {})
    {
        const QString path = (folder.isEmpty() ? papers() : folder) + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("paper");
        return path;
    }

    // A binder folder with its colour file.
    QString addBinder(const QString& name)
    {
        const QString folder = papers() + u'/' + name;
        QDir().mkpath(folder);
        QFile colour(folder + QStringLiteral("/.binder"));
        EXPECT_TRUE(colour.open(QIODevice::WriteOnly));
        colour.write(R"({"color": 1})");
        return folder;
    }

    void reload() { finish(shelf().reload(false)); }

    // Runs a drop, a move or a reading of the papers to its end.
    static void finish(QCoro::Task<> task) { QCoro::waitFor(task); }

    Scratch scratch;
    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    std::unique_ptr<RecordingActions> actions = std::make_unique<RecordingActions>();
    RecordingWorkspace workspace;
    bool reduceMotion = false;
    std::unique_ptr<CabinetModel> model;
};
