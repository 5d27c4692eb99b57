#pragma once

#include "platform/drops/PromiseReceiver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QMimeData;

// The drag data of one drop as the filing code reads it: file URLs, promised files, links, the
// bytes of a picture, plain text and a link's title, taken from the MIME formats Linux drag
// sources offer. A view over a QMimeData that must outlive it (a drop event's data lives only
// while the event is handled); reads nothing ahead and caches nothing.
//
// Sizes are capped: a text, URL list or picture larger than its cap reads as absent, so a drop
// of hundreds of megabytes is refused (or falls through to what else it carries) instead of
// being decoded, held twice in memory and written out.
class Pasteboard {
public:
    using Promises = QList<std::shared_ptr<PromiseReceiver>>;

    enum class ImageType { png, jpeg, heic, tiff, qtImage };

    static constexpr qint64 maxTextBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxImageBytes = 128 * 1024 * 1024;

    // The caps; tests use small ones.
    struct Limits {
        qint64 textBytes = maxTextBytes;
        qint64 imageBytes = maxImageBytes;
    };

    explicit Pasteboard(const QMimeData& data, Promises promises = {});
    Pasteboard(const QMimeData& data, Promises promises, Limits limits);

    // The file URLs of text/uri-list that name local files: an empty or "localhost" host and an
    // absolute path, whether its bytes are UTF-8 or not.
    QList<QUrl> fileUrls() const;

    // The paths of fileUrls() whose bytes are UTF-8; every other entry is skipped.
    QStringList filePaths() const;
    bool hasFilePaths() const;

    // The names of the fileUrls() whose paths are not UTF-8. Paths here are text, which cannot
    // hold such bytes, so these files are refused by name rather than filed under a changed path.
    QStringList undecodableNames() const;

    // Every valid URL of text/uri-list, then the URL of text/x-moz-url (or _NETSCAPE_URL), in order.
    QList<QUrl> urls() const;

    const Promises& promises() const { return promises_; }

    // The bytes of one picture format as they came; none when absent, empty or over the cap.
    // qtImage is a picture handed over inside the process, answered as PNG bytes.
    std::optional<QByteArray> imageData(ImageType type) const;
    // Whether the source offers that picture format; its bytes are not read.
    bool hasImage(ImageType type) const;

    // text/plain (UTF-8); none when absent or over the cap.
    std::optional<QString> string() const;
    // Whether the source offers text/plain; the text is not read.
    bool hasString() const;

    // The title that text/x-moz-url, or else _NETSCAPE_URL, gives its URL (the second line), when
    // one has it.
    std::optional<QString> urlName() const;

    // A file URL that names a local file, as a path; none for any other URL and for a path whose
    // bytes are not UTF-8.
    static std::optional<QString> localPath(const QUrl& url);

    // The last component of a file URL that names a local file whose path bytes are not UTF-8,
    // each stray byte shown as U+FFFD; none for any other URL.
    static std::optional<QString> undecodableName(const QUrl& url);

private:
    std::optional<QByteArray> capped(const QString& format, qint64 cap) const;
    QList<QUrl> uriList() const;
    std::optional<std::pair<QUrl, QString>> mozUrl() const;

    const QMimeData& data_;
    Promises promises_;
    Limits limits_;
};
