#include "browser/Thumbnails.h"

#include "platform/files/RegularFile.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPolygonF>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QtConcurrent>

#include <algorithm>
#include <array>

namespace {

// The shared cache's folders, the one closest to our size first; each holds pictures of up to
// 256, 128, 512 and 1024 pixels.
constexpr std::array<const char*, 4> cacheFolders{"large", "normal", "x-large", "xx-large"};

// Two worker threads keep the disk busy; one core is left to the main thread, so that frames are
// drawn in time while pictures are decoded.
int workers()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, 2);
}

// The picture no larger than maxPixels on its longest side.
QImage fitted(const QImage& image)
{
    const int most = Thumbnails::maxPixels;
    if (image.isNull() || (image.width() <= most && image.height() <= most))
        return image;
    return image.scaled(most, most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Reads a picture from bytes, shrunk while decoding where the format allows it, within the
// allocation limit; null when it cannot be read or is too large to decode.
QImage decode(const QByteArray& bytes, int allocationLimit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimit);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Some formats shrink while decoding and so never reach the limit; a picture whose whole
    // would pass it is not decoded at all, so that a small file cannot ask for minutes of work.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(allocationLimit) << 20)
        return {};
    if (size.isValid() && (size.width() > Thumbnails::maxPixels || size.height() > Thumbnails::maxPixels))
        reader.setScaledSize(size.scaled(Thumbnails::maxPixels, Thumbnails::maxPixels, Qt::KeepAspectRatio));
    return fitted(reader.read());
}

// In the form a pixmap keeps, converted here on a worker: making the pixmap on the main thread
// then copies nothing over.
QImage pixmapReady(const QImage& image)
{
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

std::optional<QByteArray> readAtMost(const QString& path, qint64 limit)
{
    RegularFile::Contents contents = RegularFile::read(path, limit);
    if (auto* bytes = std::get_if<QByteArray>(&contents))
        return std::move(*bytes);
    return std::nullopt;
}

// A plain sheet with a folded corner, the same on every machine whatever its icon theme.
QPixmap drawnPaper()
{
    const int side = Thumbnails::maxPixels;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(side * 0.15, side * 0.04, side * 0.70, side * 0.92);
    const double fold = side * 0.2;
    const QPolygonF outline{sheet.topLeft(), {sheet.right() - fold, sheet.top()}, {sheet.right(), sheet.top() + fold},
                            sheet.bottomRight(), sheet.bottomLeft()};
    painter.setPen(QPen(QColor(0x9A9A9A), 2));
    painter.setBrush(QColor(0xFAFAFA));
    painter.drawPolygon(outline);
    painter.setBrush(QColor(0xDDDDDD));
    painter.drawPolygon(QPolygonF{{sheet.right() - fold, sheet.top()}, {sheet.right() - fold, sheet.top() + fold},
                                  {sheet.right(), sheet.top() + fold}});
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

Thumbnails::Thumbnails(QObject* parent)
    : QObject(parent)
{
    pool_.setMaxThreadCount(workers());
}

Thumbnails::~Thumbnails() = default;

const Thumbnails::Picture* Thumbnails::picture(const QString& path) const
{
    const auto entry = entries_.constFind(path);
    return entry == entries_.constEnd() ? nullptr : &entry->picture;
}

void Thumbnails::load(const QString& path)
{
    if (drawOnly_) {
        if (!entries_.contains(path)) {
            entries_.insert(path, Entry{Version{}, Picture{iconFor(Made{}), Source::icon, {}}});
            Q_EMIT pictureChanged(path);
        }
        return;
    }
    const Version version = versionOf(path);
    if (const auto entry = entries_.constFind(path); entry != entries_.constEnd() && entry->version == version)
        return;
    if (const auto pending = pending_.constFind(path); pending != pending_.constEnd() && *pending == version)
        return;
    pending_.insert(path, version);
    ++generations_;
    generate(path, version);
}

void Thumbnails::drawOnly()
{
    drawOnly_ = true;
    entries_.clear();
    pending_.clear();
    icons_.clear();
    iconShadows_.clear();
    placeholder_ = QPixmap();
}

void Thumbnails::keepOnly(const QSet<QString>& paths)
{
    entries_.removeIf([&](const auto& entry) { return !paths.contains(entry.key()); });
    pending_.removeIf([&](const auto& pending) { return !paths.contains(pending.key()); });
}

QCoro::Task<> Thumbnails::generate(QString path, Version version)
{
    QPointer<Thumbnails> self(this);
    QFuture<Made> making = QtConcurrent::run(&pool_, &Thumbnails::make, path, version, allocationLimit_);
    const Made made = co_await making;
    if (!self || !self->stillPending(path, version))
        co_return;
    Picture picture{QPixmap::fromImage(made.image), made.source, made.shadow};
    if (made.image.isNull()) {
        picture.pixmap = self->iconFor(made);
        QFuture<TileShadow> shadow = self->iconShadow(picture.pixmap);
        picture.shadow = co_await shadow;
        if (!self || !self->stillPending(path, version))
            co_return;
    }
    self->pending_.remove(path);
    self->entries_.insert(path, Entry{version, picture});
    Q_EMIT self->pictureChanged(path);
}

bool Thumbnails::stillPending(const QString& path, const Version& version) const
{
    // Not when a newer version of the file is being made, or the paper went meanwhile.
    const auto pending = pending_.constFind(path);
    return pending != pending_.constEnd() && *pending == version;
}

QFuture<TileShadow> Thumbnails::iconShadow(const QPixmap& icon)
{
    if (const auto known = iconShadows_.constFind(icon.cacheKey()); known != iconShadows_.constEnd())
        return *known;
    QFuture<TileShadow> shadow = QtConcurrent::run(&pool_, &TileShadow::of, icon.toImage(), int(tilePoints));
    iconShadows_.insert(icon.cacheKey(), shadow);
    return shadow;
}

Thumbnails::Version Thumbnails::versionOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}

Thumbnails::Made Thumbnails::make(const QString& path, const Version& version, int allocationLimit)
{
    Made made = read(path, version, allocationLimit);
    made.shadow = TileShadow::of(made.image, tilePoints);
    return made;
}

Thumbnails::Made Thumbnails::read(const QString& path, const Version& version, int allocationLimit)
{
    Made made;
    made.image = pixmapReady(fromCache(path, version, allocationLimit));
    if (!made.image.isNull()) {
        made.source = Source::cache;
        return made;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.name().startsWith(u"image/")) {
        made.image = pixmapReady(fromFile(path, allocationLimit));
        if (!made.image.isNull()) {
            made.source = Source::picture;
            return made;
        }
    }
    made.iconName = type.iconName();
    made.genericIconName = type.genericIconName();
    made.isFolder = type.inherits(QStringLiteral("inode/directory"));
    return made;
}

// The shared cache's picture of the file, named after the MD5 sum of its URI, counts only while
// it says the file's modification time (and its size and URI, where it names them).
QImage Thumbnails::fromCache(const QString& path, const Version& version, int allocationLimit)
{
    if (!version.modified.isValid())
        return {};
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
    const QString mtime = QString::number(version.modified.toSecsSinceEpoch());
    for (const char* folder : cacheFolders) {
        const QString file = cache + QStringLiteral("/thumbnails/") + QLatin1String(folder) + u'/' + name;
        const std::optional<QByteArray> bytes = readAtMost(file, maxCachedBytes);
        if (!bytes)
            continue;
        // Read whole, not shrunk: the text that dates it may follow the pixels.
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAllocationLimit(allocationLimit);
        const QImage image = reader.read();
        if (image.isNull() || image.text(QStringLiteral("Thumb::MTime")) != mtime)
            continue;
        const QString size = image.text(QStringLiteral("Thumb::Size"));
        const QString named = image.text(QStringLiteral("Thumb::URI"));
        if ((!size.isEmpty() && size != QString::number(version.size)) || (!named.isEmpty() && named.toUtf8() != uri))
            continue;
        return fitted(image);
    }
    return {};
}

QImage Thumbnails::fromFile(const QString& path, int allocationLimit)
{
    const std::optional<QByteArray> bytes = readAtMost(path, maxPictureBytes);
    return bytes ? decode(*bytes, allocationLimit) : QImage();
}

const QPixmap& Thumbnails::placeholder()
{
    if (placeholder_.isNull())
        placeholder_ = iconFor(Made{});
    return placeholder_;
}

QPixmap Thumbnails::iconFor(const Made& made)
{
    const QString key = made.iconName + u'\n' + made.genericIconName + (made.isFolder ? u'/' : u'.');
    if (const auto known = icons_.constFind(key); known != icons_.constEnd())
        return *known;
    if (drawOnly_)
        return icons_.insert(key, drawnPaper()).value();
    QIcon icon = QIcon::fromTheme(made.iconName);
    if (icon.isNull())
        icon = QIcon::fromTheme(made.genericIconName);
    // The style's own icons where the theme has none; a program without widgets has no style.
    if (icon.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        icon = QApplication::style()->standardIcon(made.isFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    const QPixmap pixmap = icon.pixmap(QSize(maxPixels, maxPixels), 1.0);
    icons_.insert(key, pixmap);
    return pixmap;
}
