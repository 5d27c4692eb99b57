/*
 * Encodes an image completely in memory, then writes the bytes to disk and checks each stage:
 * open, write, flush and close.
 */
#include "dev/PngWrite.h"

#include "platform/drops/PngRecoder.h"

#include <QFile>

#include <cstdio>

namespace {

void sayFailure(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "Tavelin couldn't write %s: %s\n", path.toLocal8Bit().constData(), reason.toLocal8Bit().constData());
}

} // namespace

PngWrite writePNG(const QImage& image, const QString& path)
{
    // Encoding comes before the open, because Truncate empties an existing file at once.
    const std::optional<QByteArray> encoded = PngRecoder::fromImage(image);
    if (!encoded)
        return PngWrite::noData;
    const QByteArray& data = *encoded;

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
    // Closing can fail too, so the error is read once more before the file counts as written.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        sayFailure(path, file.errorString());
        return PngWrite::failed;
    }
    return PngWrite::written;
}
