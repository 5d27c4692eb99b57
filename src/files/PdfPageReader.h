#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

#include <optional>

// Draws the first page of a PDF. Qt's PDF library and the engine under it cost every start of
// the application their loading, while most runs never preview a PDF, so the one reader lives in
// a module of its own (PdfModule loads it on the first PDF preview).
class PdfPageReader {
public:
    struct FirstPage {
        QImage image; // on white, at twice its size in points, shrunk to fit
        int pageCount = 0;
    };

    virtual ~PdfPageReader() = default;

    // None when the bytes are no PDF or its first page cannot be drawn. Called from any thread.
    virtual std::optional<FirstPage> firstPage(const QByteArray& bytes, QSize most) const = 0;
};

#define TAVELIN_PDF_PAGE_READER_IID "app.tavelin.PdfPageReader/1"
Q_DECLARE_INTERFACE(PdfPageReader, TAVELIN_PDF_PAGE_READER_IID)
