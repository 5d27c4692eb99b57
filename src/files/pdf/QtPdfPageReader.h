#pragma once

#include "files/PdfPageReader.h"

#include <QObject>

// The PDF page reader over Qt's PDF library: the whole of the module tavelin-pdf.
class QtPdfPageReader : public QObject, public PdfPageReader {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVELIN_PDF_PAGE_READER_IID)
    Q_INTERFACES(PdfPageReader)

public:
    std::optional<FirstPage> firstPage(const QByteArray& bytes, QSize most) const override;
};
