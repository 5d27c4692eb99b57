/*
 * Makes the images behind shadows in steps that callers chain: a path becomes a mask of coverage,
 * the mask is blurred, and the result is tinted with one colour. The blur counts everything beyond
 * the image as empty, so a caller has to leave a margin of about three sigma around the shape.
 */
#include "draw/AlphaMask.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// The weights reach three sigma to each side, seven of them for a sigma of 1. Dividing by their
// sum keeps an evenly filled area at its own value.
std::vector<float> kernel(double sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> weights(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        weights[i + radius] = float(w);
        sum += w;
    }
    for (float& w : weights)
        w = float(w / sum);
    return weights;
}

} // namespace

namespace AlphaMask {

QImage blurred(QImage mask, double sigma)
{
    if (sigma < 0.2 || mask.isNull())
        return mask;
    mask = mask.convertToFormat(QImage::Format_Alpha8);
    const int w = mask.width();
    const int h = mask.height();
    const std::vector<float> k = kernel(sigma);
    const int r = int(k.size() / 2);
    // A Gaussian splits into a pass along the rows and one down the columns: at radius 6 that is
    // 26 products a pixel instead of 169. Floats in between leave the rounding to the end.
    std::vector<float> rows(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int i = -r; i <= r; ++i) {
                const int xi = x + i;
                if (xi >= 0 && xi < w)
                    sum += k[i + r] * line[xi];
            }
            rows[std::size_t(y) * w + x] = sum;
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int i = -r; i <= r; ++i) {
                const int yi = y + i;
                if (yi >= 0 && yi < h)
                    sum += k[i + r] * rows[std::size_t(yi) * w + x];
            }
            // Float error can carry the sum past 255, which the cast alone would wrap round to a
            // small value.
            line[x] = uchar(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return mask;
}

QImage filled(const QPainterPath& path, QSize size, bool inverted)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(inverted ? 255 : 0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Clear takes away by coverage, so the antialiased edge is kept: a half covered pixel stays at
    // about half.
    if (inverted)
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(path, Qt::black);
    return mask;
}

QImage colored(const QImage& mask, const QColor& color)
{
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    // The colour's own alpha is dropped here; Canvas applies it as opacity when it draws the
    // image.
    const QColor c = color.toRgb();
    const int red = c.red();
    const int green = c.green();
    const int blue = c.blue();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int a = in[x];
            // Premultiplied channels may not exceed alpha: red 200 at alpha 128 is stored as 100.
            out[x] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
        }
    }
    return image;
}

} // namespace AlphaMask
