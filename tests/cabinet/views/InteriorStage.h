#pragma once

#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetPointer.h"

#include "CabinetPixels.h"
#include "PreviewCabinet.h"

// The preview cabinet stocked with shelf papers and binders, with a store without an animator for
// stills beside the animated one.
class InteriorStage : public PreviewCabinet {
protected:
    static constexpr QSizeF interior{284, 414};

    InteriorStage() { stock({}, 0); }

    static QString folder(const QString& name) { return QStringLiteral("/var/empty/") + name; }

    // A binder of that name with that many papers, in palette colour `color`.
    static Binder binder(const QString& name, int color = 0, int papers = 0)
    {
        Binder b{folder(name), name, color, QDateTime::fromSecsSinceEpoch(1700000000), {}};
        for (int i = 0; i < papers; ++i)
            b.files.append(ShelfFile{b.path + QStringLiteral("/p%1.pdf").arg(i), QStringLiteral("p%1.pdf").arg(i), FileKind::pdf, {}});
        return b;
    }

    static QList<Binder> binders(int count)
    {
        static const QStringList names{"IDs", "Tax", "Bills", "Work", "Home", "Car", "Pets", "Trips"};
        QList<Binder> list;
        for (int i = 0; i < count; ++i)
            list.append(binder(names[i], i));
        return list;
    }

    void stock(QList<ShelfFile> files, QList<Binder> binders)
    {
        model.reset();
        model = std::make_unique<CabinetModel>(prefs, std::make_unique<ShelfStore>(std::move(files), std::move(binders)),
                                               std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}), clock);
    }
    void stock(QList<ShelfFile> files, int binderCount) { stock(std::move(files), binders(binderCount)); }

    using PreviewCabinet::pass;
    DrawPass pass(MotionStore& store) const { return DrawPass{CabinetFrame::of(*model), store, clock->now(), false, false}; }

    // Moves the clock on to that time.
    void moveTo(double time) { clock->advance(time - clock->now()); }

    void setDoors(DoorState state) { model->doors().setState(state); }

    MotionStore still;
};
