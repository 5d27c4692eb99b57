#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

// What a web page needs to stack the site's layers again: the canvas, the render scales, where
// each written layer sits and the points the moving parts turn about. Only recorded layers are
// listed, so a layer that was never written is never promised.
class PlateManifest {
public:
    // Every layer is drawn at this many pixels per design point...
    static constexpr int scale = 3;
    // ...except those whose name ends in this suffix.
    static constexpr const char* largeSuffix = "-xl";
    static constexpr int largeScale = 8;

    void record(const QString& name, const QRectF& rect);
    qsizetype count() const { return layers_.size(); }
    bool contains(const QString& name) const { return layers_.contains(name); }

    // The pivots by name: the key, the leaves of each plant kind, the whole plant's wobble.
    static QMap<QString, QPointF> pivots();

    QJsonObject json() const;
    // Pretty-printed, keys sorted at every level.
    QByteArray text() const;

private:
    QMap<QString, QRectF> layers_;
};
