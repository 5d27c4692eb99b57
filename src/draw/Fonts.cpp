/*
 * Supplies the family names and builds fonts at exact sizes, plus the one-pixel image that text is
 * measured against.
 */
#include "draw/Fonts.h"

#include <QImage>

namespace Fonts {

QString systemFamily()
{
    return QStringLiteral("Inter");
}

QString handwritingFamily()
{
    return QStringLiteral("Dancing Script");
}

QFont font(const QString& family, double size, QFont::Weight weight)
{
    QFont font(family);
    font.setPointSizeF(size);
    font.setWeight(weight);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont pixelFont(const QString& family, int size, QFont::Weight weight)
{
    QFont result = font(family, size, weight);
    // Qt keeps either a point or a pixel size, so this replaces the point size font() just set.
    result.setPixelSize(size);
    return result;
}

const QPaintDevice& layoutDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 / 0.0254 is about 2834.6 and rounds to 2835 dots per metre, which is 72 per inch.
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace Fonts
