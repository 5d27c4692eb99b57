#pragma once

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "draw/Animator.h"
#include "draw/MotionStore.h"
#include "files/FileKind.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include "CabinetPixels.h"

#include <gtest/gtest.h>

#include <memory>

// A cabinet model over preview stores (nothing on disk), settings in memory and a clock moved by
// hand, drawn by the root view with an animation store driven by that clock.
class RootFixture : public ::testing::Test {
public:
    RootFixture() { remake(Locker::State::notSetUp); }

    // A new model, without papers, with a preview locker in that state.
    void remake(Locker::State lockerState, const QList<ShelfFile>& lockerPapers = {})
    {
        model.reset();
        model = std::make_unique<CabinetModel>(prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                                               std::make_unique<Locker>(lockerState, lockerPapers), clock);
        model->setReduceMotion([this] { return reduceMotion; });
    }

    // Papers named "Paper 1.pdf" ... added a second apart after those already there.
    QStringList addPapers(int count, const QString& extension = QStringLiteral("pdf"))
    {
        QList<ShelfFile> files = model->shelf().files();
        QStringList paths;
        const int first = int(files.size()) + 1;
        for (int i = first; i < first + count; ++i) {
            const QString name = QStringLiteral("Paper %1.%2").arg(i).arg(extension);
            paths.append(QStringLiteral("/papers/") + name);
            files.append({paths.last(), name, fileKindOf(name, false), QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC)});
        }
        model->shelf().setFiles(ShelfStore::sorted(files));
        return paths;
    }

    DesktopRootView root(bool systemDark = false) { return DesktopRootView{CabinetFrame::of(*model), motion, systemDark}; }

    QImage draw(double deviceScale, bool systemDark = false, QColor backdrop = Qt::transparent)
    {
        const DesktopRootView view = root(systemDark);
        return CabinetPixels::render(view.size(), deviceScale, [&](Canvas& canvas) {
            if (backdrop.alpha() > 0)
                canvas.fillRect(QRectF(QPointF(0, 0), view.size()), backdrop);
            view.paint(canvas);
        });
    }

    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    Animator animator{clock};
    MotionStore motion{&animator};
    bool reduceMotion = false;
    std::unique_ptr<CabinetModel> model;
};
