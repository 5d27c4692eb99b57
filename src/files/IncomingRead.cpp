/*
 * Reads a pasteboard into one item at the moment of the drop, and lists the formats that drags and
 * providers may bring. read() goes from the most concrete content to the least and returns at the
 * first that is usable. Picture bytes count only when they begin as their format must, and they
 * leave here as PNG, JPEG or HEIC. The web link is looked up before the picture, because it can
 * name the picture as well as be an item itself.
 */
#include "files/Incoming.h"
#include "files/IncomingOffer.h"

#include "platform/drops/Pasteboard.h"
#include "platform/drops/PngRecoder.h"
#include "platform/drops/WebUrl.h"

#include <QMimeDatabase>

namespace Incoming {
namespace {

// Bytes that a source labelled as a picture format must begin with; anything else is not taken
// for a picture, so it is never written out under a picture's extension.
bool hasSignature(const QByteArray& bytes, Pasteboard::ImageType type)
{
    switch (type) {
    case Pasteboard::ImageType::png:
    case Pasteboard::ImageType::qtImage:
        return bytes.startsWith("\x89PNG\r\n\x1a\n");
    case Pasteboard::ImageType::jpeg:
        return bytes.startsWith("\xff\xd8\xff");
    case Pasteboard::ImageType::heic:
        // The first four bytes hold a box size that varies, so the mark is looked for in bytes 4
        // to 7.
        return bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp";
    case Pasteboard::ImageType::tiff:
        // The second form needs its length spelled out: its zero byte would otherwise end the
        // literal after "MM".
        return bytes.startsWith("II*\0") || bytes.startsWith(QByteArrayView("MM\0*", 4));
    }
    return false;
}

// The extension a picture is saved under: TIFF and Qt's own pictures become PNG.
QString extensionOf(Pasteboard::ImageType type)
{
    switch (type) {
    case Pasteboard::ImageType::jpeg:
        return QStringLiteral("jpg");
    case Pasteboard::ImageType::heic:
        return QStringLiteral("heic");
    case Pasteboard::ImageType::png:
    case Pasteboard::ImageType::tiff:
    case Pasteboard::ImageType::qtImage:
        break;
    }
    return QStringLiteral("png");
}

// The extension goes with the bytes as they are here, after any recoding, not with the format the
// source offered.
struct PictureBytes {
    QByteArray data;
    QString ext;
};

// The first picture format present decides; a TIFF picture becomes PNG.
std::optional<PictureBytes> imageData(const Pasteboard& pasteboard)
{
    using Type = Pasteboard::ImageType;
    for (const Type type : pictureOrder) {
        const std::optional<QByteArray> bytes = pasteboard.imageData(type);
        // Missing or mislabelled bytes don't end the search; the next format gets its turn.
        if (!bytes || !hasSignature(*bytes, type))
            continue;
        // Qt's own picture can pass through unchanged under "png", since hasSignature() has
        // already required PNG bytes of it.
        if (type != Type::tiff)
            return PictureBytes{*bytes, extensionOf(type)};
        const std::optional<QByteArray> png = PngRecoder::fromTiff(*bytes);
        if (!png)
            return std::nullopt;
        return PictureBytes{*png, extensionOf(type)};
    }
    return std::nullopt;
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QStringList dragTypes()
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/x-moz-url"), QStringLiteral("_NETSCAPE_URL"),
            QStringLiteral("text/plain"),    QStringLiteral("text/rtf"),       QStringLiteral("image/png"),
            QStringLiteral("image/tiff"),    QStringLiteral("image/jpeg"),     QStringLiteral("image/heic"),
            QStringLiteral("image/heif"),    QStringLiteral("application/x-qt-image")};
}

QStringList providerTypes()
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/x-moz-url"), QStringLiteral("image/*"),
            QStringLiteral("text/plain"),    QStringLiteral("text/*"),         QStringLiteral("application/octet-stream")};
}

bool acceptsProviders(const QStringList& formats)
{
    const QMimeDatabase database;
    const QStringList named = providerTypes();
    for (const QString& format : formats) {
        // A file manager's drag carries "text/uri-list" alone, a type the MIME database may lack.
        if (named.contains(format) || database.mimeTypeForName(format).isValid() || format == u"application/x-qt-image")
            return true;
    }
    return false;
}

std::optional<Item> read(const Pasteboard& pasteboard)
{
    const QStringList paths = pasteboard.filePaths();
    const QStringList undecodable = pasteboard.undecodableNames();
    // Undecodable names count as files even without a single path, so the drop is reported as
    // refused and not read as something else. No scratch folder is needed, as these files already
    // exist.
    if (!paths.isEmpty() || !undecodable.isEmpty())
        return Files{paths, {}, undecodable};

    if (!pasteboard.promises().isEmpty())
        return Promises{pasteboard.promises()};

    std::optional<QUrl> link;
    for (const QUrl& url : pasteboard.urls()) {
        if (WebUrl::isWeb(url)) {
            link = url;
            break;
        }
    }

    // With a link to "/img/cat.png" the picture is named "cat". Without a link, or when its
    // extension names no picture type, the name stays unset and filing uses a time stamp.
    if (const std::optional<PictureBytes> picture = imageData(pasteboard))
        return Image{picture->data, picture->ext, link ? imageName(*link) : std::nullopt};

    // A link often comes with its address as plain text, so text is looked at only when there is
    // no web link.
    if (!link) {
        const std::optional<QString> text = pasteboard.string();
        if (text && !isBlank(*text))
            return Text{*text};
        return std::nullopt;
    }
    return Link{*link, pasteboard.urlName()};
}

} // namespace Incoming
