#pragma once

#include "cabinet/layout/BinderShelf.h"
#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"

#include <QHash>
#include <QString>

#include <optional>

// The binders standing on the top shelf, one spine per slot, in the interior's space.
struct BinderRow {
    const DrawPass& pass;
    const BinderShelf& shelf;
    std::optional<QString> hovered; // folder path
    std::optional<QString> target; // folder path of the drop-target binder
    QHash<QString, int> nods; // per folder path, raised at each filing into it

    void paint(Canvas& canvas) const;
};
