/*
 * Encodes pictures as PNG in memory. fromTiff() decodes first and passes the result to
 * fromImage(), where a failed read arrives as a null image and ends as none.
 */
#include "platform/drops/PngRecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace PngRecoder {

std::optional<QByteArray> fromTiff(const QByteArray& tiff)
{
    QBuffer buffer;
    buffer.setData(tiff);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    return fromImage(image);
}

std::optional<QByteArray> fromImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The bytes are returned only after a successful write, so a partly encoded picture is
    // dropped.
    if (!writer.write(image) || png.isEmpty())
        return std::nullopt;
    return png;
}

} // namespace PngRecoder
