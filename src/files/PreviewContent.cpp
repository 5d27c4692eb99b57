/*
 * Turns a path into what a preview shows. load() fills in the details first, then lets the type
 * found by typeOf choose one reader for a picture, a PDF or a text. Each reader reports failure
 * without an error of its own, and the content then stays at its details. File contents come
 * through RegularFile with a byte limit, which bounds the memory one preview takes.
 */
#include "files/PreviewContent.h"

#include "files/PdfModule.h"
#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

#include <optional>

namespace {

// Enough of the start for the MIME database to tell the kind by its contents.
constexpr qint64 sniffBytes = 4096;

// Whatever the reason for a failure, the answer is none, as the callers only need to know that
// there is nothing to draw.
std::optional<QByteArray> readBytes(const QString& path, qint64 limit)
{
    RegularFile::Contents contents = RegularFile::read(path, limit);
    if (QByteArray* bytes = std::get_if<QByteArray>(&contents))
        return std::move(*bytes);
    return std::nullopt;
}

// Shrinks but never enlarges: 4000x3000 becomes 1600x1200, 3200x1200 becomes 1600x600, and 300x200
// stays.
QSize fitted(QSize size)
{
    const QSize most = PreviewContent::maxImageSize;
    return size.width() > most.width() || size.height() > most.height() ? size.scaled(most, Qt::KeepAspectRatio) : size;
}

QImage readImage(const QString& path)
{
    std::optional<QByteArray> bytes = readBytes(path, PreviewContent::maxDocumentBytes);
    if (!bytes)
        return QImage();
    // The buffer reads from bytes without owning them, so bytes must outlive both it and the
    // reader.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    // Must be set before read(), which then yields the small picture directly. A format that does
    // not tell its size beforehand is read at its own size.
    if (const QSize size = reader.size(); size.isValid())
        reader.setScaledSize(fitted(size));
    return reader.read();
}

// The first page, drawn on white at the size that fits; none when the bytes are no PDF or the
// module that reads PDFs cannot be loaded.
bool readPdf(const QString& path, const PdfModule& pdf, PreviewContent& content)
{
    const PdfPageReader* reader = pdf.reader();
    if (!reader)
        return false;
    const std::optional<QByteArray> bytes = readBytes(path, PreviewContent::maxDocumentBytes);
    if (!bytes)
        return false;
    std::optional<PdfPageReader::FirstPage> page = reader->firstPage(*bytes, PreviewContent::maxImageSize);
    if (!page)
        return false;
    // Written only once the page is there, so a failure leaves content untouched.
    content.image = std::move(page->image);
    content.pageCount = page->pageCount;
    return true;
}

bool readText(const QString& path, PreviewContent& content)
{
    // One byte more than is shown: getting 262145 bytes back tells that the text goes on past
    // 262144.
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
        // The loop above took the continuation bytes, and their lead byte goes here. With "é" (C3
        // A9) at the end, A9 goes there and C3 here.
        if (!bytes.isEmpty() && (uchar(bytes.back()) & 0xC0) == 0xC0)
            bytes.chop(1);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    content.text = decoder.decode(bytes);
    return true;
}

// The kind by name and first bytes, read without blocking; by name alone for what is no
// ordinary file (a folder, a FIFO), which is never opened.
QMimeType typeOf(const QFileInfo& info)
{
    const QMimeDatabase types;
    if (!info.isFile())
        return types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const RegularFile::Contents start = RegularFile::readStart(info.filePath(), sniffBytes);
    if (const QByteArray* bytes = std::get_if<QByteArray>(&start))
        return types.mimeTypeForFileNameAndData(info.fileName(), *bytes);
    return types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace

PreviewContent PreviewContent::load(const QString& path, const PdfModule& pdf)
{
    PreviewContent content;
    content.path = path;
    const QFileInfo info(path);
    content.name = info.fileName();
    const QMimeType type = typeOf(info);
    content.kindName = type.comment();
    content.iconName = type.iconName();
    content.size = info.isFile() ? info.size() : -1;
    // Set before any reading: the branches below replace it only on success.
    content.kind = Kind::info;
    if (!info.isFile())
        return content;

    // Pictures are tested before text because SVG, being XML, also inherits text/plain and would
    // otherwise show as its source.
    if (type.name().startsWith(u"image/")) {
        content.image = readImage(path);
        if (!content.image.isNull())
            content.kind = Kind::image;
    } else if (type.inherits(QStringLiteral("application/pdf"))) {
        if (readPdf(path, pdf, content))
            content.kind = Kind::pdf;
    } else if (type.inherits(QStringLiteral("text/plain")) && readText(path, content)) {
        content.kind = Kind::text;
    }
    return content;
}
