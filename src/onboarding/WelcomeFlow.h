#pragma once

#include "cabinet/model/DoorState.h"
#include "files/Binder.h"
#include "files/ShelfFile.h"
#include "paths/Paths.h"
#include "platform/model/ModelClock.h"
#include "settings/PlantKind.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CabinetModel;
class Prefs;

// The welcome tour's model: the page shown, the user's answers and two live demo cabinets for the
// stage to draw. The demo cabinets are ordinary cabinet models over an unsaved copy of the
// settings, preview stores and preview lockers under a root of their own, so the tour never
// touches the disk, the user's papers or the user's locker; only a plant or finish chosen on the
// last page reaches the real settings. Setters tell observers only of real changes. Main thread only.
class WelcomeFlow final : public QObject {
    Q_OBJECT

public:
    enum class Step { meet, putAway, takeOut, locker, yours };
    Q_ENUM(Step)

    static constexpr std::array<Step, 5> steps{Step::meet, Step::putAway, Step::takeOut, Step::locker, Step::yours};
    // The step of that raw value; none outside 0 to 4.
    static std::optional<Step> stepOf(int rawValue);
    // The step before; none before the first.
    static std::optional<Step> previous(Step step);

    // Seconds.
    static constexpr double meetOpensAfter = 0.7;
    static constexpr double meetClosesAfter = 2.6;
    static constexpr double lockerOpensAfter = 0.9;
    static constexpr double putAwaySaidSeconds = 4;

    static const QString previewFolder;
    static const QString sampleName;

    // Called once when the tour ends: the flow and whether it was skipped or its window closed.
    using OnFinish = std::function<void(WelcomeFlow& flow, bool closedEarly)>;

    // prefs are the application's stored settings; root says where its folders are. The clock
    // times the staged actions and the demo cabinets' bubbles and plant.
    WelcomeFlow(Prefs& prefs, bool replay, bool lockerReady, bool openAtLogin, Paths::Root root,
                std::shared_ptr<ModelClock> clock = ModelClock::system(), QObject* parent = nullptr);
    ~WelcomeFlow() override;

    // Papers without a disk behind them: the name at index i is dated i seconds after 1970.
    static QList<ShelfFile> papers(const QStringList& names, const QString& folder);
    // The demo shelf's five binders, made once.
    static const QList<Binder>& binders();

    Step step() const { return step_; }
    Prefs& prefs() const { return prefs_; }
    // Where the application keeps its folders.
    const Paths::Root& root() const { return root_; }
    // The unsaved settings both demo cabinets share.
    Prefs& demoPrefs() const { return *demoPrefs_; }
    CabinetModel& demo() const { return *demo_; }
    CabinetModel& lockerDemo() const { return *lockerDemo_; }
    bool replay() const { return replay_; }
    bool lockerReady() const { return lockerReady_; }

    // The sample paper's drag translation on the put-away page, written by the stage.
    QSizeF dragOffset() const { return dragOffset_; }
    void setDragOffset(const QSizeF& offset);
    bool swallowed() const { return swallowed_; }
    bool putAway() const { return putAway_; }
    bool openAtLogin() const { return openAtLogin_; }
    void setOpenAtLogin(bool on);
    bool wantsLocker() const { return wantsLocker_; }
    void setWantsLocker(bool on);
    bool finished() const { return finished_; }

    // Screenshot mode: no timers, each page's end pose at once.
    bool stillFrames() const { return stillFrames_; }
    void setStillFrames(bool on) { stillFrames_ = on; }

    void setOnFinish(OnFinish onFinish) { onFinish_ = std::move(onFinish); }

    // Puts the demo cabinets in the pose of the current page and starts its staged actions; those
    // of an earlier visit are dropped.
    void stage();
    void go(Step step);
    // The sample paper was let go, over the cabinet or elsewhere.
    void dropped(bool onTavelin);
    void choose(PlantKind plant);
    // Ends the tour as skipped (or closed); later endings change nothing.
    void closedEarly();
    // Ends the tour as completed.
    void finish();

Q_SIGNALS:
    void stepChanged();
    void dragOffsetChanged();
    void swallowedChanged();
    void putAwayChanged();
    void openAtLoginChanged();
    void wantsLockerChanged();
    void finishedChanged();

private:
    void later(double seconds, std::function<void(WelcomeFlow&)> action);
    void setDoors(DoorState state);
    void stageTakeOut();
    // The sample paper on the demo shelf in place of any paper of its URL.
    void placeSample(const ShelfFile& sample);
    void end(bool closedEarly);

    Prefs& prefs_;
    Paths::Root root_;
    std::shared_ptr<ModelClock> clock_;
    bool replay_;
    bool lockerReady_;
    std::unique_ptr<Prefs> demoPrefs_;
    std::unique_ptr<CabinetModel> demo_;
    std::unique_ptr<CabinetModel> lockerDemo_;

    Step step_ = Step::meet;
    QSizeF dragOffset_{0, 0};
    bool swallowed_ = false;
    bool putAway_ = false;
    bool openAtLogin_;
    bool wantsLocker_ = false;
    bool finished_ = false;
    bool stillFrames_ = false;
    OnFinish onFinish_;
    // The staged actions of the current visit; dropping them cancels them.
    std::vector<std::unique_ptr<ModelClock::Timer>> staged_;
};
