#include "dev/PngWrite.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

namespace {

void sayFailure(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "Tavelin couldn't write %s: %s\n", path.toLocal8Bit().constData(), reason.toLocal8Bit().constData());
}

} // namespace

PngWrite writePNG(const QImage& image, const QString& path)
{
    if (image.isNull())
        return PngWrite::noData;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "png");
    if (!encoder.write(image) || data.isEmpty())
        return PngWrite::noData;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        sayFailure(path, file.errorString());
        return PngWrite::failed;
    }
    // A short write or a failing flush (a full disk) is as much a failure as a refused open.
    if (file.write(data) != data.size() || !file.flush()) {
        sayFailure(path, file.errorString());
        return PngWrite::failed;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        sayFailure(path, file.errorString());
        return PngWrite::failed;
    }
    return PngWrite::written;
}
