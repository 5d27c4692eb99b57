/*
 * Paints the same Art once per scale, into an image of 640 x 400 and one of 1280 x 800 pixels;
 * ShotList writes both and prints the paths at the end.
 */
#include "dev/DMGBackground.h"

#include "dev/DMGBackgroundArt.h"
#include "dev/SceneShot.h"
#include "dev/ShotList.h"

#include <QDir>
#include <QPainter>

namespace DMGBackground {

bool render(const QString& folder)
{
    QDir().mkpath(folder);
    ShotList files(folder);
    bool complete = true;
    for (const auto& [scale, name] : {std::pair{1, "background"}, std::pair{2, "background@2x"}}) {
        QImage image = SceneShot::canvasImage(Art::size, scale);
        if (!image.isNull()) {
            QPainter painter(&image);
            Canvas canvas(painter);
            Art{}.paint(canvas);
        }
        // Written before the && so that a failed first picture cannot skip the second.
        complete = files.write(image, QString::fromLatin1(name)) == PngWrite::written && complete;
    }
    files.print();
    return complete;
}

} // namespace DMGBackground
