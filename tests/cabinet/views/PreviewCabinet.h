#pragma once

#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/DrawPass.h"
#include "draw/Animator.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"


#include <gtest/gtest.h>

#include <memory>

// A cabinet model over preview stores (nothing on disk) with settings in memory, its clock moved
// by hand and shared with the animator, so that the views' motions and the model run on one time.
class PreviewCabinet : public ::testing::Test {
protected:
    PreviewCabinet() { make(Locker::State::locked); }

    void make(Locker::State state, const QList<ShelfFile>& lockerPapers = {})
    {
        model.reset();
        model = std::make_unique<CabinetModel>(prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                                               std::make_unique<Locker>(state, lockerPapers), clock);
    }

    static QList<ShelfFile> papers(int count)
    {
        QList<ShelfFile> files;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("paper %1.pdf").arg(i);
            files.append({QStringLiteral("/locker/") + name, name, FileKind::pdf,
                          QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC)});
        }
        return files;
    }

    Locker& locker() const { return model->locker(); }

    DrawPass pass(bool night = false, bool reduceMotion = false) const
    {
        return DrawPass{CabinetFrame::of(*model), motion, clock->now(), night, reduceMotion};
    }

    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    Animator animator{clock};
    mutable MotionStore motion{&animator};
    std::unique_ptr<CabinetModel> model;
};
