#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>

#include <functional>

// Rendered images kept between drawing passes (shadow masks, door faces), least recently used
// dropped first once their pixels pass the limit. Main thread only.
class ImageCache {
public:
    explicit ImageCache(qsizetype maxKilobytes = 48 * 1024);

    // The application's: the one its windows draw with.
    static ImageCache& shared();

    // The image under key, made by make() (and kept) when it is not there yet.
    QImage fetch(const QByteArray& key, const std::function<QImage()>& make);
    bool contains(const QByteArray& key) const { return cache_.contains(key); }
    void clear();

    qsizetype hits() const { return hits_; }
    qsizetype misses() const { return misses_; }

private:
    QCache<QByteArray, QImage> cache_;
    qsizetype hits_ = 0;
    qsizetype misses_ = 0;
};
