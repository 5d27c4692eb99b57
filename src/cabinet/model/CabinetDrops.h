#pragma once

#include "cabinet/model/DropTarget.h"
#include "files/IncomingItem.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>

class CabinetBubbles;
class CabinetDoors;
class LockerCompartment;
class PlantMotion;
class Prefs;
class ShelfStore;

// Papers coming into the cabinet: where a drag in progress would land, filing a drop into the
// papers folder, a binder or the open locker and moving papers between binders, and what the
// cabinet does after: the store reloaded, a binder nodding or the cabinet settling (counters the
// drawing plays), the plant wobbling and a bubble saying what happened. Main thread only.
class CabinetDrops final : public QObject {
    Q_OBJECT

public:
    // Seconds each bubble stays.
    static constexpr double savedSeconds = 5;
    static constexpr double lockerNoteSeconds = 7;
    static constexpr double copiedSeconds = 7;
    static constexpr double problemSeconds = 8;

    static const QString lockerNote;
    static const QString lockerNotOpen;

    // The parts it moves and the stores it files into are the cabinet model's and outlive it.
    CabinetDrops(Prefs& prefs, ShelfStore& shelf, LockerCompartment& compartment, CabinetDoors& doors,
                 PlantMotion& plant, CabinetBubbles& bubbles, QObject* parent = nullptr);

    // The target of a drag in progress.
    const std::optional<DropTarget>& target() const { return target_; }
    void setTarget(const std::optional<DropTarget>& target);
    // Raised each time papers land on the cabinet itself or in the locker.
    int settleCount() const { return settleCount_; }
    void setSettleCount(int count);
    // Per binder folder, raised each time papers are filed into it.
    const QHash<QString, int>& binderNods() const { return binderNods_; }
    void setBinderNods(const QHash<QString, int>& nods);

    // Files the item into the target at once and reports in a bubble when it is done; the task
    // may be dropped (the filing goes on) or awaited, and then ends once the store lists the papers.
    QCoro::Task<> receive(Incoming::Item item, bool copy, DropTarget target);
    // Moves papers into a binder's folder, or back to the papers folder with none.
    QCoro::Task<> move(QStringList paths, std::optional<QString> binder);

Q_SIGNALS:
    void targetChanged();
    void settleCountChanged();
    void binderNodsChanged();
    // A drop on the cabinet itself (not a binder or the locker) placed these papers. The
    // first-run hints listen.
    void putAwayOnCabinet(const QStringList& placed);

private:
    void nod(const QString& binder);

    Prefs& prefs_;
    ShelfStore& shelf_;
    LockerCompartment& compartment_;
    CabinetDoors& doors_;
    PlantMotion& plant_;
    CabinetBubbles& bubbles_;

    std::optional<DropTarget> target_;
    int settleCount_ = 0;
    QHash<QString, int> binderNods_;
};
