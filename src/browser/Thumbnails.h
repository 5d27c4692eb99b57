#pragma once

#include "browser/TileShadow.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThread>
#include <QThreadPool>

// The browser's pictures of papers: for each paper a thumbnail, taken from the desktop's shared
// thumbnail cache while that entry is fresh, else read from the file itself when it is a picture,
// else the icon of its type. A picture is made once for each version of a file (its path,
// modification time and size) on worker threads; pixmaps are made on the main thread only. The
// pictures of papers that vanish are forgotten. Main thread only.
class Thumbnails final : public QObject {
    Q_OBJECT

public:
    // The longest side of a picture in pixels: 72 points at twice the scale.
    static constexpr int maxPixels = 144;
    // The square box, in points, a tile draws a picture in; its shadow is made for that box.
    static constexpr int tilePoints = 64;
    // Decoding one picture may take this much memory (four bytes a pixel); a larger one shows its
    // icon instead.
    static constexpr int allocationLimitMegabytes = 256;
    // What is read of a paper, and of a cached thumbnail, at most.
    static constexpr qint64 maxPictureBytes = qint64(64) << 20;
    static constexpr qint64 maxCachedBytes = qint64(4) << 20;

    enum class Source { cache, picture, icon };

    struct Picture {
        QPixmap pixmap; // null only for an icon that neither the theme nor the style has
        Source source = Source::icon;
        // Made off the main thread, once for every picture and every type's icon; null when the
        // tile makes its own (the placeholder's, and those of drawn sheets).
        TileShadow shadow;
    };

    explicit Thumbnails(QObject* parent = nullptr);
    ~Thumbnails() override;

    // The paper's picture as far as it is made, or none; a look-up, cheap enough for painting.
    const Picture* picture(const QString& path) const;

    // Starts making the paper's picture, unless it was made, or is being made, for the file as it
    // is now. pictureChanged() tells when it is there.
    void load(const QString& path);

    // What a tile shows until its paper's picture is made: the plain file icon, drawn once.
    const QPixmap& placeholder();

    // Forgets the pictures of every paper not among these paths; one still being made is dropped.
    void keepOnly(const QSet<QString>& paths);

    // For pictures of the browser that must come out the same on every machine: from now on every
    // paper, and the placeholder, shows one drawn sheet, made at once on the calling thread; no
    // file, no shared cache and no icon theme is read.
    void drawOnly();

    // How many pictures were started; each version of a file is made once.
    int generations() const { return generations_; }

    // The decoding limit, in megabytes (tests lower it).
    void setAllocationLimit(int megabytes) { allocationLimit_ = megabytes; }

Q_SIGNALS:
    void pictureChanged(const QString& path);

private:
    // One version of a file: a paper replaced or edited in place gets a new picture.
    struct Version {
        QDateTime modified;
        qint64 size = -1;

        friend bool operator==(const Version&, const Version&) = default;
    };

    struct Entry {
        Version version;
        Picture picture;
    };

    // What a worker thread found for a paper.
    struct Made {
        QImage image; // null when the paper shows its icon
        TileShadow shadow;
        Source source = Source::icon;
        QString iconName;
        QString genericIconName;
        bool isFolder = false;
    };

    static Version versionOf(const QString& path);
    // On a worker: the picture read, and its shadow made.
    static Made make(const QString& path, const Version& version, int allocationLimit);
    static Made read(const QString& path, const Version& version, int allocationLimit);
    static QImage fromCache(const QString& path, const Version& version, int allocationLimit);
    static QImage fromFile(const QString& path, int allocationLimit);
    // The type's icon, drawn once for every paper of the type: decoding an icon's files takes
    // milliseconds, too long for the main thread to spend on each paper.
    QPixmap iconFor(const Made& made);

    QCoro::Task<> generate(QString path, Version version);
    bool stillPending(const QString& path, const Version& version) const;
    // The shadow of a type's icon, made once on a worker thread for every paper of the type.
    QFuture<TileShadow> iconShadow(const QPixmap& icon);

    QHash<QString, Entry> entries_;
    QHash<QString, Version> pending_;
    QHash<QString, QPixmap> icons_; // by the type's icon names
    QHash<qint64, QFuture<TileShadow>> iconShadows_; // by the icon's cache key
    QPixmap placeholder_;
    int generations_ = 0;
    int allocationLimit_ = allocationLimitMegabytes;
    bool drawOnly_ = false;
    // Its own threads, so that a folder of large pictures never holds up other work; last, so
    // that it is the first to go and waits for the pictures still being made.
    QThreadPool pool_;
};
