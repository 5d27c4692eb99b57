#pragma once

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "draw/Animator.h"
#include "draw/ManualModelClock.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

#include "../../files/Scratch.h"
#include "CabinetPixels.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

// A cabinet model over papers in a temporary folder, a preview locker, settings in memory and a
// clock moved by hand, drawn by the root view with an animation store driven by that clock.
class RootFixture : public ::testing::Test {
public:
    RootFixture() { remake(Locker::State::notSetUp); }

    // A new model over the same papers folder with a preview locker in that state.
    void remake(Locker::State lockerState, const QList<ShelfFile>& lockerPapers = {})
    {
        model.reset();
        auto store = std::make_unique<ShelfStore>(scratch.path(QStringLiteral("Tavelin")),
                                                  ShelfStore::Options{.createIfMissing = true, .organizesBinders = true});
        QCoro::waitFor(store->start());
        model = std::make_unique<CabinetModel>(prefs, std::move(store), std::make_unique<Locker>(lockerState, lockerPapers), clock);
        model->setReduceMotion([this] { return reduceMotion; });
    }

    // Papers named "Paper 1.pdf" ... in the papers folder, added in that order.
    QStringList addPapers(int count, const QString& extension = QStringLiteral("pdf"))
    {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths.append(scratch.write(QStringLiteral("Tavelin/Paper %1.%2").arg(i).arg(extension)));
        QCoro::waitFor(model->shelf().reload(false));
        return paths;
    }

    DesktopRootView root(bool systemDark = false) { return DesktopRootView{*model, motion, systemDark}; }

    QImage draw(double deviceScale, bool systemDark = false, QColor backdrop = Qt::transparent)
    {
        const DesktopRootView view = root(systemDark);
        return CabinetPixels::render(view.size(), deviceScale, [&](Canvas& canvas) {
            if (backdrop.alpha() > 0)
                canvas.fillRect(QRectF(QPointF(0, 0), view.size()), backdrop);
            view.paint(canvas);
        });
    }

    Scratch scratch;
    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    Animator animator{clock};
    MotionStore motion{&animator};
    bool reduceMotion = false;
    std::unique_ptr<CabinetModel> model;
};
