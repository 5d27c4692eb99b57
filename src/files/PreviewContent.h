#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What the preview window shows for one paper: the picture (scaled to fit), the start of a
// plain-text file, or else its icon, name, kind and size. Loaded off the main thread.
struct PreviewContent {
    enum class Kind { none, image, text, info };

    static constexpr qint64 maxTextBytes = 256 * 1024;
    static constexpr QSize maxImageSize{1600, 1200};

    Kind kind = Kind::none;
    QString path;
    QString name;     // the file's name
    QString kindName; // the MIME type's description, e.g. "PDF document"
    QString iconName; // the freedesktop icon name of its type
    qint64 size = -1; // bytes; -1 for folders and unreadable items
    QImage image;
    QString text;
    bool textCut = false; // the text is longer than what was read

    // Never fails: what cannot be read as a picture or text is shown by its details.
    static PreviewContent load(const QString& path);
};
