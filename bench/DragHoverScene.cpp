/*
 * Sends made-up drag events straight to a cabinet view and reads the model's drop target to tell
 * whether they took effect. Both pictures are encoded once, in the constructor, so no hover pays
 * for that. Callers check ready() before they trust a hover's timing.
 */
#include "DragHoverScene.h"

#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopContentView.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

#include <QApplication>
#include <QBuffer>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>

#include <benchmark/benchmark.h>

namespace {

// Without a TIFF writer the save fails and the bytes stay empty, which is what ready() looks for.
QByteArray tiff(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "tiff");
    return bytes;
}

} // namespace

// Order matters: the model is built from prefs, the view from model and motion, and destruction
// runs in reverse.
struct DragHoverScene::Parts {
    Prefs prefs;
    CabinetModel model{prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                       std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{})};
    MotionStore motion;
    DesktopContentView view{model, motion};
    QMimeData large;
    QMimeData tiny;
};

DragHoverScene::DragHoverScene()
    : parts_(std::make_unique<Parts>())
{
    parts_->view.resize(364, 507);
    parts_->large.setData(QStringLiteral("image/tiff"), tiff(QSize(4000, 3000)));
    parts_->tiny.setData(QStringLiteral("image/tiff"), tiff(QSize(1, 1)));
}

// Defined here because unique_ptr needs the complete Parts to delete it.
DragHoverScene::~DragHoverScene() = default;

bool DragHoverScene::ready() const
{
    return !parts_->large.data(QStringLiteral("image/tiff")).isEmpty();
}

bool DragHoverScene::hover(bool large)
{
    QMimeData& data = large ? parts_->large : parts_->tiny;
    DesktopContentView& view = parts_->view;
    QDragEnterEvent enter(QPoint(180, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    if (!parts_->model.drops().target())
        return false;
    for (int step = 0; step < moves; ++step) {
        // Step 130 lands on (130, 260): x starts over after 120 steps, y after 60.
        QDragMoveEvent move(QPoint(120 + step % 120, 250 + step % 60), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &move);
        benchmark::DoNotOptimize(move.dropAction());
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    return !parts_->model.drops().target();
}
