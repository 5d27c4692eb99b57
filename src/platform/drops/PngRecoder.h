#pragma once

#include <QByteArray>

#include <optional>

class QImage;

// Pictures re-encoded as PNG with Qt's image plugins (TIFF needs qt6-image-formats-plugins).
namespace PngRecoder {

// Decodes TIFF bytes and encodes the picture as PNG; none when either step fails. Decoding
// is bounded by Qt's image allocation limit, so a forged header cannot ask for gigabytes.
std::optional<QByteArray> fromTiff(const QByteArray& tiff);

// Encodes a picture as PNG; none when it is null or cannot be encoded.
std::optional<QByteArray> fromImage(const QImage& image);

} // namespace PngRecoder
