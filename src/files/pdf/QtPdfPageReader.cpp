/*
 * Renders the first page of a PDF held in memory onto white and returns it with the page count, or
 * nothing when loading, sizing or rendering fails.
 */
#include "files/pdf/QtPdfPageReader.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>

std::optional<PdfPageReader::FirstPage> QtPdfPageReader::firstPage(const QByteArray& bytes, QSize most) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return std::nullopt;
    // Two pixels per point: 595 by 842 points give 1190 by 1684 pixels, shrunk in proportion only
    // when a side exceeds most.
    QSize size = document.pagePointSize(0).toSize() * 2;
    if (size.width() > most.width() || size.height() > most.height())
        size = size.scaled(most, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return std::nullopt;
    const QImage page = document.render(0, size);
    if (page.isNull())
        return std::nullopt;
    // Painted over white, since the rendered page may have transparent parts and RGB32 keeps no
    // alpha.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        painter.drawImage(0, 0, page);
    }
    return FirstPage{std::move(paper), document.pageCount()};
}
