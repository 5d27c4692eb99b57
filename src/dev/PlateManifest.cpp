/*
 * Collects a rectangle for each recorded layer name and turns the collection into a JSON document.
 * Recording fills layers_; json() reads it and adds the fixed canvas size, scales and pivots, and
 * text() serialises the result, so a layer recorded after a call appears only in the next one.
 * Rectangles and points pass through tidy() on their way out.
 */
#include "dev/PlateManifest.h"

#include "dev/PlateGeometry.h"
#include "settings/PlantKind.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// Rounded to a thousandth, so that 16 + 58.9 is written as 74.9 and not as its binary neighbour.
double tidy(double value)
{
    return std::round(value * 1000) / 1000;
}

QJsonArray point(QPointF p)
{
    return QJsonArray{tidy(p.x()), tidy(p.y())};
}

QJsonArray rectArray(const QRectF& r)
{
    return QJsonArray{tidy(r.x()), tidy(r.y()), tidy(r.width()), tidy(r.height())};
}

} // namespace

void PlateManifest::record(const QString& name, const QRectF& rect)
{
    // Recording a name again replaces its earlier rectangle.
    layers_.insert(name, rect);
}

QMap<QString, QPointF> PlateManifest::pivots()
{
    QMap<QString, QPointF> pivots{{QStringLiteral("key"), PlateGeometry::keyPivot},
                                  {QStringLiteral("wobble"), PlateGeometry::wobblePivot}};
    for (const PlantKind kind : {PlantKind::moneyPlant, PlantKind::snakePlant, PlantKind::cactus}) {
        // The sway pivot is a fraction of the plant's box, so it is scaled by the box's size and
        // moved to its corner: (0.5, 1) would land halfway along the bottom edge.
        const QPointF unit = swayPivot(kind);
        const QRectF& box = PlateGeometry::plant;
        pivots.insert(QStringLiteral("plant-") + rawValue(kind),
                      QPointF(box.x() + unit.x() * box.width(), box.y() + unit.y() * box.height()));
    }
    return pivots;
}

QJsonObject PlateManifest::json() const
{
    QJsonObject layers;
    for (auto it = layers_.cbegin(); it != layers_.cend(); ++it)
        layers.insert(it.key(), rectArray(it.value()));
    QJsonObject pivotObject;
    const QMap<QString, QPointF> all = pivots();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        pivotObject.insert(it.key(), point(it.value()));
    return QJsonObject{
        {QStringLiteral("scale"), scale},
        {QStringLiteral("scales"), QJsonObject{{QString::fromLatin1(largeSuffix), largeScale}}},
        {QStringLiteral("canvas"), QJsonArray{PlateGeometry::canvas.width(), PlateGeometry::canvas.height()}},
        {QStringLiteral("layers"), layers},
        {QStringLiteral("pivots"), pivotObject},
    };
}

QByteArray PlateManifest::text() const
{
    // QJsonObject keeps its keys sorted, so the document is sorted at every level.
    return QJsonDocument(json()).toJson(QJsonDocument::Indented);
}
