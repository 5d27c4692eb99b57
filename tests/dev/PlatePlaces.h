#pragma once

#include <QJsonArray>
#include <QList>
#include <QSize>
#include <QString>

#include <initializer_list>

// Where each of the site's layers sits on the 560 x 650 canvas and how large its picture is at
// 3 pixels per point, by the canvas table: full-canvas layers, the door halves, the locker plate
// (the locker grown by 12), the locker door at the locker's origin + (5, 5), the key plate 4 before
// the keyhole at the right door's origin + (9, 276), the plant on the oak top.
namespace PlatePlaces {

inline QJsonArray array(std::initializer_list<double> numbers)
{
    QJsonArray values;
    for (const double n : numbers)
        values.append(n);
    return values;
}

struct Place {
    QString prefix;
    QJsonArray rect;
    QSize pixels;
};

inline const QList<Place>& all()
{
    static const QList<Place> places{
        {QStringLiteral("door-left-"), array({133, 125, 147, 424}), {441, 1272}},
        {QStringLiteral("door-right-"), array({280, 125, 147, 424}), {441, 1272}},
        {QStringLiteral("locker-shell"), array({280, 268, 136, 134}), {408, 402}},
        {QStringLiteral("locker-door-"), array({297, 285, 102, 100}), {306, 300}},
        {QStringLiteral("key"), array({285, 397, 28, 72}), {84, 216}},
        {QStringLiteral("plant-"), array({156, 16, 100, 100}), {300, 300}},
        {QString(), array({0, 0, 560, 650}), {1680, 1950}},
    };
    return places;
}

inline const Place& of(const QString& name)
{
    for (const Place& place : all())
        if (name.startsWith(place.prefix))
            return place;
    return all().last();
}

inline bool isLarge(const QString& name)
{
    return name.endsWith(QStringLiteral("-xl"));
}

// The picture's size: an extra-large layer is drawn at 8 pixels a point, 8/3 of its plain twin.
inline QSize pixelsOf(const QString& name)
{
    const QSize plain = of(name).pixels;
    return isLarge(name) ? plain * 8 / 3 : plain;
}

// The 50 layers in the order they are written.
inline QStringList names()
{
    QStringList names{QStringLiteral("shadow")};
    for (const char* finish : {"sage", "terracotta", "cream", "slate"})
        for (const char* layer : {"frame-", "interior-", "door-left-front-", "door-right-front-", "door-left-inside-",
                                  "door-right-inside-"})
            names.append(QLatin1String(layer) + QLatin1String(finish));
    for (const char* lamp : {"amber", "daylight", "rose", "moonlight"})
        names << QStringLiteral("light-under-") + QLatin1String(lamp) << QStringLiteral("light-over-") + QLatin1String(lamp);
    for (const char* variant : {"", "-xl"})
        for (const char* layer : {"locker-shell", "locker-door-locked", "locker-door-open", "locker-door-inside"})
            names.append(QLatin1String(layer) + QLatin1String(variant));
    names.append(QStringLiteral("key"));
    for (const char* kind : {"moneyPlant", "snakePlant", "cactus"})
        names << QStringLiteral("plant-%1-leaves").arg(QLatin1String(kind))
              << QStringLiteral("plant-%1-pot").arg(QLatin1String(kind));
    names << QStringLiteral("ref-closed") << QStringLiteral("ref-open");
    return names;
}

} // namespace PlatePlaces
