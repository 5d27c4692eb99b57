#pragma once

#include "files/ShelfFile.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// Where every paper stands: on the bottom and middle shelves in the interior's space (284 x 414,
// origin at design point (138, 130)), or on the locker's lining (100 x 98, origin (298, 286)).
// Pure computation from the store's lists; CabinetLayout keeps the current one for drawing, hit
// testing and drop targets alike, so they always agree.
struct ShelfLayout {
    struct Zone {
        double minX = 0;
        double maxX = 0;
        double baseline = 0;
    };

    struct Card {
        ShelfFile file;
        QRectF frame; // where the paper is drawn, before tilting
        QRectF strip; // the band that answers the pointer
        double tilt = 0; // degrees
        int order = 0; // position within its zone, 0 at the left

        const QString& id() const { return file.path; }

        friend bool operator==(const Card&, const Card&) = default;
    };

    static constexpr QPointF interiorOrigin{138, 130};
    static constexpr QPointF lockerOrigin{298, 286};

    QList<Card> cards; // zone by zone, each left to right
    int overflow = 0; // papers not shown: the oldest
    std::optional<QRectF> moreTag;
    bool showsWarrantyBox = false;
    bool showsCookieTin = false;

    // The papers folder's Inbox papers (ascending by date added, then name).
    static ShelfLayout shelves(const QList<ShelfFile>& files);
    // The locker's papers on its velvet lining.
    static ShelfLayout locker(const QList<ShelfFile>& files);

    // The first card whose strip holds the point.
    std::optional<Card> card(const QPointF& point) const;
    std::optional<Card> card(const QString& path) const;

    friend bool operator==(const ShelfLayout&, const ShelfLayout&) = default;
};
