#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class PdfModule;

// What the preview window shows for one paper: the picture (scaled to fit), the first page of a
// PDF, the start of a plain-text file, or else its icon, name, kind and size. Loaded off the main
// thread, straight from where the paper lies (a locker paper from inside the open locker), into
// memory only: no copy, no thumbnail is written anywhere.
struct PreviewContent {
    enum class Kind { none, image, pdf, text, info };

    static constexpr qint64 maxTextBytes = 256 * 1024;
    // Pictures and PDFs larger than this are shown by their details.
    static constexpr qint64 maxDocumentBytes = 128 * 1024 * 1024;
    static constexpr QSize maxImageSize{1600, 1200};

    Kind kind = Kind::none;
    QString path;
    QString name;     // the file's name
    QString kindName; // the MIME type's description, e.g. "PDF document"
    QString iconName; // the freedesktop icon name of its type
    qint64 size = -1; // bytes; -1 for folders and unreadable items
    QImage image;     // the picture, or the PDF's first page
    int pageCount = 0; // of a PDF
    QString text;
    bool textCut = false; // the text is longer than what was read

    // Never fails and never blocks on what is not an ordinary file: what cannot be read as a
    // picture, a PDF (through the module handed in) or a text is shown by its details.
    static PreviewContent load(const QString& path, const PdfModule& pdf);
};
