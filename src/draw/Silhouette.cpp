#include "draw/Silhouette.h"

#include <QImage>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Adds the solid pixels from x up to end to the row's runs.
inline void addSolid(std::vector<Run>& runs, int x, int end)
{
    if (!runs.empty() && runs.back().end == x)
        runs.back().end = end;
    else
        runs.push_back({x, end});
}

#if defined(__SSE2__)
inline __m128i four(const QRgb* pixels)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

inline bool allSet(__m128i mask)
{
    return _mm_movemask_epi8(mask) == 0xffff;
}
#endif

// Whether the eight pixels from `pixels` on are all clear.
inline bool clearEight(const QRgb* pixels)
{
#if defined(__SSE2__)
    return allSet(_mm_cmpeq_epi32(_mm_or_si128(four(pixels), four(pixels + 4)), _mm_setzero_si128()));
#else
    return (pixels[0] | pixels[1] | pixels[2] | pixels[3] | pixels[4] | pixels[5] | pixels[6] | pixels[7]) == 0;
#endif
}

// Whether the four pixels from `pixels` on are all opaque.
inline bool opaqueFour(const QRgb* pixels)
{
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    return allSet(_mm_cmpeq_epi32(_mm_and_si128(four(pixels), alpha), alpha));
#else
    return (pixels[0] & pixels[1] & pixels[2] & pixels[3]) >= 0xff000000u;
#endif
}

// The runs of solid pixels of one row into `runs`, the row made solid on the way. Clear and opaque
// pixels, most of a picture, come in long stretches: those are passed over several at a time and
// left as they are; only the pixels between them are looked at one by one.
void solidifyRow(QRgb* row, int width, std::vector<Run>& runs)
{
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x + 8 <= width && clearEight(row + x))
            x += 8;
        const int start = x;
        while (x + 4 <= width && opaqueFour(row + x))
            x += 4;
        if (x > start)
            addSolid(runs, start, x);
        if (x >= width)
            break;
        const QRgb pixel = row[x];
        const int alpha = qAlpha(pixel);
        if (alpha < solidAlpha) {
            row[x] = 0;
        } else {
            if (alpha < 255)
                row[x] = qUnpremultiply(pixel) | 0xff000000u;
            addSolid(runs, x, x + 1);
        }
        ++x;
    }
}

} // namespace

QList<QRect> solidify(QImage& picture)
{
    Q_ASSERT(picture.format() == QImage::Format_ARGB32_Premultiplied);
    QList<QRect> rects;
    std::vector<Run> band;
    std::vector<Run> runs;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const Run& run : band)
            rects.append(QRect(run.start, bandTop, run.end - run.start, bottom - bandTop));
    };
    for (int y = 0; y < picture.height(); ++y) {
        solidifyRow(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width(), runs);
        if (runs == band)
            continue;
        closeBand(y);
        std::swap(band, runs);
        bandTop = y;
    }
    closeBand(picture.height());
    return rects;
}

} // namespace Silhouette
