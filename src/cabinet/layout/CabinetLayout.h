#pragma once

#include "cabinet/layout/BinderShelf.h"
#include "cabinet/layout/ShelfLayout.h"

#include <QObject>

class ShelfStore;

// Where every paper and binder of the cabinet stands: the papers folder's shelves and binder row
// in the interior's space, and the locker's papers on its lining. Worked out again only when a
// store's papers or binders change, then read by hit testing and by the drawing alike, so both
// answer to the same frames and nothing lays the shelves out per pointer move or per frame.
// Main thread only.
class CabinetLayout final : public QObject {
    Q_OBJECT

public:
    // Laid out from both stores now and followed from then on.
    CabinetLayout(const ShelfStore& papers, const ShelfStore& locker, QObject* parent = nullptr);

    const ShelfLayout& shelves() const { return shelves_; }
    const BinderShelf& binders() const { return binders_; }
    const ShelfLayout& locker() const { return locker_; }
    // Whether the last change of the shelves' or the locker's papers came animated: only then do
    // new cards pop in and gone ones fade.
    bool shelvesAnimated() const { return shelvesAnimated_; }
    bool lockerAnimated() const { return lockerAnimated_; }

Q_SIGNALS:
    // Each after its part of the layout has been worked out anew; animated as the store said.
    void shelvesChanged(bool animated);
    void bindersChanged(bool animated);
    void lockerChanged(bool animated);

private:
    ShelfLayout shelves_;
    BinderShelf binders_;
    ShelfLayout locker_;
    bool shelvesAnimated_ = false;
    bool lockerAnimated_ = false;
};
