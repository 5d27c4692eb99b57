#include "draw/Silhouette.h"

#include <QImage>

namespace Silhouette {
namespace {

// Below this the pixel is mostly the shadow's soft edge or antialiasing, dropped.
constexpr int solidAlpha = 128;

// Solid pixels side by side in a row, from start up to end.
struct Run {
    int start;
    int end;
    friend bool operator==(const Run&, const Run&) = default;
};

// The runs of solid pixels of one row, the row made solid on the way.
QList<Run> solidifyRow(QRgb* row, int width)
{
    QList<Run> runs;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = row[x];
        if (qAlpha(pixel) < solidAlpha) {
            row[x] = 0;
            continue;
        }
        row[x] = qUnpremultiply(pixel) | 0xff000000u;
        if (!runs.isEmpty() && runs.last().end == x)
            runs.last().end = x + 1;
        else
            runs.append({x, x + 1});
    }
    return runs;
}

} // namespace

QList<QRect> solidify(QImage& picture)
{
    Q_ASSERT(picture.format() == QImage::Format_ARGB32_Premultiplied);
    QList<QRect> rects;
    QList<Run> band;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const Run& run : band)
            rects.append(QRect(run.start, bandTop, run.end - run.start, bottom - bandTop));
    };
    for (int y = 0; y < picture.height(); ++y) {
        const QList<Run> runs = solidifyRow(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width());
        if (runs == band)
            continue;
        closeBand(y);
        band = runs;
        bandTop = y;
    }
    closeBand(picture.height());
    return rects;
}

} // namespace Silhouette
