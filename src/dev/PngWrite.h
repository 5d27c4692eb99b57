#pragma once

#include <QString>

class QImage;

// How writing one picture ended: written; no PNG data came out (nothing was touched); or the
// data could not be written (already said on stderr with the path).
enum class PngWrite { written, noData, failed };

// The PNG output step of every render tool: encodes the image with the encoder's defaults and
// writes it to the path, replacing a file of that name.
PngWrite writePNG(const QImage& image, const QString& path);
