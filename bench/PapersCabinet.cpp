/*
 * Fills a temporary folder with numbered papers, then starts a ShelfStore over it and moves that
 * store, with a locker not set up, into the CabinetModel.
 */
#include "PapersCabinet.h"

#include "Measure.h"

#include "files/ShelfStore.h"
#include "locker/Locker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// One picture, encoded once and written as often as needed.
QByteArray jpeg()
{
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width(), qRgb(y % 256, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 80);
    return bytes;
}

} // namespace

PapersCabinet::PapersCabinet(int count, int pictureEvery)
{
    const QString folder = dir.path() + QStringLiteral("/Tavelin");
    QDir().mkpath(folder);
    const QByteArray picture = pictureEvery > 0 ? jpeg() : QByteArray();
    for (int i = 0; i < count; ++i) {
        // The number is padded to four digits, so 7 gives "paper 0007" and name order matches
        // number order up to 9999.
        const QString stem = folder + QStringLiteral("/paper %1").arg(i, 4, 10, QLatin1Char('0'));
        // Testing for above 0 first keeps the modulo from dividing by zero; with 5, papers 0, 5
        // and 10 are pictures.
        if (pictureEvery > 0 && i % pictureEvery == 0) {
            QFile file(stem + QStringLiteral(".jpg"));
            if (file.open(QIODevice::WriteOnly))
                file.write(picture);
        } else {
            Measure::writeFile(stem + QStringLiteral(".txt"), 400);
        }
    }
    auto shelf = std::make_unique<ShelfStore>(folder, ShelfStore::Options{.createIfMissing = true, .organizesBinders = true});
    // Blocks until the start has finished, so the model receives a started store.
    QCoro::waitFor(shelf->start());
    auto locker = std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{});
    model = std::make_unique<CabinetModel>(prefs, std::move(shelf), std::move(locker));
}
