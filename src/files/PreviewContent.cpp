#include "files/PreviewContent.h"

#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

namespace {

QImage readImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > PreviewContent::maxImageSize.width() || size.height() > PreviewContent::maxImageSize.height()))
        reader.setScaledSize(size.scaled(PreviewContent::maxImageSize, Qt::KeepAspectRatio));
    return reader.read();
}

bool readText(const QString& path, PreviewContent& content)
{
    RegularFile::Contents contents = RegularFile::readStart(path, PreviewContent::maxTextBytes + 1);
    QByteArray* read = std::get_if<QByteArray>(&contents);
    if (!read)
        return false;
    QByteArray bytes = std::move(*read);
    content.textCut = bytes.size() > PreviewContent::maxTextBytes;
    if (content.textCut) {
        bytes.truncate(PreviewContent::maxTextBytes);
        // Do not end inside a UTF-8 sequence.
        while (!bytes.isEmpty() && (uchar(bytes.back()) & 0xC0) == 0x80)
            bytes.chop(1);
        if (!bytes.isEmpty() && (uchar(bytes.back()) & 0xC0) == 0xC0)
            bytes.chop(1);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    content.text = decoder.decode(bytes);
    return true;
}

} // namespace

PreviewContent PreviewContent::load(const QString& path)
{
    PreviewContent content;
    content.path = path;
    const QFileInfo info(path);
    content.name = info.fileName();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    content.kindName = type.comment();
    content.iconName = type.iconName();
    content.size = info.isFile() ? info.size() : -1;
    content.kind = Kind::info;
    if (!info.isFile())
        return content;

    if (type.name().startsWith(u"image/")) {
        content.image = readImage(path);
        if (!content.image.isNull()) {
            content.kind = Kind::image;
            return content;
        }
    }
    if (type.inherits(QStringLiteral("text/plain")) && readText(path, content))
        content.kind = Kind::text;
    return content;
}
