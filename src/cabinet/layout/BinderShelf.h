#pragma once

#include "files/Binder.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <optional>

// The binders' spines on the top shelf, in the interior's space: at most eight, in the store's
// order, standing on y 128 in a row that ends at x 264, with a pile of old papers to their left
// when there is room.
struct BinderShelf {
    struct Slot {
        Binder binder;
        QRectF frame;

        const QString& id() const { return binder.path; }
        // The first letters of the name, upper-cased, as many as the spine has room for; each is one
        // whole user-perceived character.
        QStringList letters() const;

        friend bool operator==(const Slot&, const Slot&) = default;
    };

    QList<Slot> slots;
    std::optional<double> oldPapersScale;

    static BinderShelf make(const QList<Binder>& binders);

    // The first slot whose frame, grown by 1 at the sides and 8 at the top and bottom, holds the point.
    std::optional<Slot> slot(const QPointF& point) const;
    std::optional<Slot> slot(const QString& folder) const;

    friend bool operator==(const BinderShelf&, const BinderShelf&) = default;
};
