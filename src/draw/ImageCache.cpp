/*
 * Looks images up by key and renders them on a miss, charging each its size in kilobytes.
 */
#include "draw/ImageCache.h"

ImageCache::ImageCache(qsizetype maxKilobytes)
    : cache_(maxKilobytes)
{
}

ImageCache& ImageCache::shared()
{
    static ImageCache cache;
    return cache;
}

QImage ImageCache::fetch(const QByteArray& key, const std::function<QImage()>& make)
{
    if (const QImage* image = cache_.object(key)) {
        ++hits_;
        return *image;
    }
    ++misses_;
    QImage image = make();
    const qsizetype kilobytes = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    // QCache deletes at once an object that costs more than its limit, so such an image is only
    // returned.
    if (kilobytes <= cache_.maxCost())
        cache_.insert(key, new QImage(image), kilobytes);
    return image;
}

void ImageCache::clear()
{
    cache_.clear();
    hits_ = 0;
    misses_ = 0;
}
