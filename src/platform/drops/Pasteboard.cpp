/*
 * Reads a drop's MIME formats on demand and turns them into URLs, paths, names, text and picture
 * bytes. Raw formats pass through capped(), which treats empty and oversized data as absent;
 * in-process pictures have their own check in imageData(). URLs come from uriList() and mozUrl(),
 * and localBytes() decides which of them name local files. Results are not kept, so each call
 * parses the data again.
 */
#include "platform/drops/Pasteboard.h"

#include "platform/drops/PngRecoder.h"

#include <QImage>
#include <QMimeData>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString uriListFormat = QStringLiteral("text/uri-list");
const QString mozUrlFormat = QStringLiteral("text/x-moz-url");
// The older "url\ntitle" target that web browsers still offer beside text/x-moz-url; Qt under X11
// shows it as it is, where it turns text/x-moz-url into text/uri-list and drops the title.
const QString netscapeUrlFormat = QStringLiteral("_NETSCAPE_URL");
const QString plainTextFormat = QStringLiteral("text/plain");

QStringList formatsOf(Pasteboard::ImageType type)
{
    switch (type) {
    case Pasteboard::ImageType::png:
        return {QStringLiteral("image/png")};
    case Pasteboard::ImageType::jpeg:
        return {QStringLiteral("image/jpeg")};
    case Pasteboard::ImageType::heic:
        return {QStringLiteral("image/heic"), QStringLiteral("image/heif")};
    case Pasteboard::ImageType::tiff:
        return {QStringLiteral("image/tiff")};
    // Has no MIME format of its own; imageData() and hasImage() deal with it before asking here.
    case Pasteboard::ImageType::qtImage:
        return {};
    }
    return {};
}

// Firefox and Chromium write text/x-moz-url in UTF-16; other sources in UTF-8.
QString decodeMozUrl(const QByteArray& bytes)
{
    // Recognised by the little-endian byte order mark or, without one, by a zero second byte: "h"
    // is 68 00 in UTF-16LE, while UTF-8 text has no zero byte there.
    const bool utf16 = bytes.startsWith("\xff\xfe") || (bytes.size() >= 2 && bytes.at(0) != 0 && bytes.at(1) == 0);
    if (utf16) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The path bytes of a file URL that names a local file, percent escapes decoded: a path that is
// not UTF-8 travels as escapes of its own bytes, which decoding to text would replace.
std::optional<QByteArray> localBytes(const QUrl& url)
{
    if (!url.isValid() || url.scheme().compare(u"file", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The encoded path is plain ASCII, so Latin-1 loses nothing, and decoding the escapes gives
    // raw bytes: "%FF" becomes the single byte 0xFF.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // An escaped "%00" would put a NUL into the path, where C file functions stop reading.
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        return std::nullopt;
    return bytes;
}

// Answers none for malformed input, where QString::fromUtf8 would quietly put replacement
// characters. localPath() and undecodableName() both rely on this to tell the two kinds of path
// apart.
std::optional<QString> utf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

Pasteboard::Pasteboard(const QMimeData& data, Promises promises)
    : Pasteboard(data, std::move(promises), Limits{})
{
}

Pasteboard::Pasteboard(const QMimeData& data, Promises promises, Limits limits)
    : data_(data)
    , promises_(std::move(promises))
    , limits_(limits)
{
}

std::optional<QString> Pasteboard::localPath(const QUrl& url)
{
    const std::optional<QByteArray> bytes = localBytes(url);
    return bytes ? utf8(*bytes) : std::nullopt;
}

std::optional<QString> Pasteboard::undecodableName(const QUrl& url)
{
    std::optional<QByteArray> bytes = localBytes(url);
    if (!bytes || utf8(*bytes))
        return std::nullopt;
    // A folder's URL may end in a slash, which would leave an empty last component. "/tmp/b%E9/"
    // is cut to "/tmp/b%E9", whose name shows as "b" and one U+FFFD.
    while (bytes->size() > 1 && bytes->endsWith('/'))
        bytes->chop(1);
    return QString::fromUtf8(bytes->mid(bytes->lastIndexOf('/') + 1));
}

// The size is known only once QMimeData has handed the bytes over, so the cap limits the decoding
// and copying that follow, not this first fetch. Data of exactly the cap's size is accepted.
std::optional<QByteArray> Pasteboard::capped(const QString& format, qint64 cap) const
{
    if (!data_.hasFormat(format))
        return std::nullopt;
    QByteArray bytes = data_.data(format);
    if (bytes.isEmpty() || bytes.size() > cap)
        return std::nullopt;
    return bytes;
}

QList<QUrl> Pasteboard::uriList() const
{
    const std::optional<QByteArray> bytes = capped(uriListFormat, limits_.textBytes);
    if (!bytes)
        return {};
    // RFC 2483: one URI a line, CRLF (or LF) separated, lines starting with "#" are comments.
    QList<QUrl> urls;
    for (QByteArray line : bytes->split('\n')) {
        // Trimming also removes the CR that splitting at LF leaves behind.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Strict parsing makes a malformed URL invalid instead of repairing it, and the scheme
        // check drops relative references. One bad line does not affect the others.
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            urls.append(url);
    }
    return urls;
}

std::optional<std::pair<QUrl, QString>> Pasteboard::mozUrl() const
{
    std::optional<std::pair<QUrl, QString>> found;
    // Each usable target overwrites the one before, until a title ends the loop. If text/x-moz-url
    // has only a URL and _NETSCAPE_URL has a title, the second pair is returned; if neither has a
    // title, the last usable URL stays.
    for (const QString& format : {mozUrlFormat, netscapeUrlFormat}) {
        const std::optional<QByteArray> bytes = capped(format, limits_.textBytes);
        if (!bytes)
            continue;
        const QStringList lines = decodeMozUrl(*bytes).split(u'\n');
        // value() gives an empty string for a missing line, so a target without a second line
        // simply has no title.
        const QUrl url(lines.value(0).trimmed(), QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        // The first with a title wins; a bare URL only while no other target names one.
        found = std::pair{url, lines.value(1).trimmed()};
        if (!found->second.isEmpty())
            break;
    }
    return found;
}

QList<QUrl> Pasteboard::fileUrls() const
{
    QList<QUrl> urls = uriList();
    urls.removeIf([](const QUrl& url) { return !localBytes(url); });
    return urls;
}

QStringList Pasteboard::filePaths() const
{
    QStringList paths;
    for (const QUrl& url : fileUrls()) {
        if (const std::optional<QString> path = localPath(url))
            paths.append(*path);
    }
    return paths;
}

// Together with filePaths() this covers fileUrls() completely: an entry's bytes either are UTF-8
// and give a path, or are not and give a name here.
QStringList Pasteboard::undecodableNames() const
{
    QStringList names;
    for (const QUrl& url : fileUrls()) {
        if (const std::optional<QString> name = undecodableName(url))
            names.append(*name);
    }
    return names;
}

bool Pasteboard::hasFilePaths() const
{
    return !filePaths().isEmpty();
}

// Duplicates are kept: a link offered both in the URI list and as a titled link appears twice.
QList<QUrl> Pasteboard::urls() const
{
    QList<QUrl> urls = uriList();
    if (const auto moz = mozUrl())
        urls.append(moz->first);
    return urls;
}

std::optional<QByteArray> Pasteboard::imageData(ImageType type) const
{
    if (type == ImageType::qtImage) {
        if (!data_.hasImage())
            return std::nullopt;
        const QImage image = qvariant_cast<QImage>(data_.imageData());
        // Measures the decoded pixels, not the PNG to come. At four bytes a pixel, 8192 x 4096 is
        // 134217728 bytes, exactly the default cap, and still passes.
        if (image.isNull() || image.sizeInBytes() > limits_.imageBytes)
            return std::nullopt;
        return PngRecoder::fromImage(image);
    }
    // HEIC has two names; the second is tried when the first is absent, empty or over the cap.
    for (const QString& format : formatsOf(type)) {
        if (std::optional<QByteArray> bytes = capped(format, limits_.imageBytes))
            return bytes;
    }
    return std::nullopt;
}

// Only a hint: true does not promise that imageData() succeeds, as the bytes may turn out empty,
// too large or impossible to encode.
bool Pasteboard::hasImage(ImageType type) const
{
    if (type == ImageType::qtImage)
        return data_.hasImage();
    const QStringList formats = formatsOf(type);
    return std::any_of(formats.begin(), formats.end(), [this](const QString& format) { return data_.hasFormat(format); });
}

std::optional<QString> Pasteboard::string() const
{
    const std::optional<QByteArray> bytes = capped(plainTextFormat, limits_.textBytes);
    if (!bytes)
        return std::nullopt;
    // Malformed UTF-8 becomes replacement characters here rather than an absent text, unlike for
    // paths.
    return QString::fromUtf8(*bytes);
}

bool Pasteboard::hasString() const
{
    return data_.hasFormat(plainTextFormat);
}

std::optional<QString> Pasteboard::urlName() const
{
    const auto moz = mozUrl();
    if (!moz || moz->second.isEmpty())
        return std::nullopt;
    return moz->second;
}
