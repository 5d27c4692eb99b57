/*
 * Keeps three layouts in step with two stores: each store signal rebuilds just the part it
 * concerns, then announces it, so listeners read the new frames.
 */
#include "cabinet/layout/CabinetLayout.h"

#include "files/ShelfStore.h"

CabinetLayout::CabinetLayout(const ShelfStore& papers, const ShelfStore& locker, QObject* parent)
    : QObject(parent)
    , shelves_(ShelfLayout::shelves(papers.files()))
    , binders_(BinderShelf::make(papers.binders()))
    , locker_(ShelfLayout::locker(locker.files()))
{
    // The captured store is also the sender, so the connection ends with it.
    connect(&papers, &ShelfStore::filesChanged, this, [this, &papers](bool animated) {
        shelves_ = ShelfLayout::shelves(papers.files());
        shelvesAnimated_ = animated;
        Q_EMIT shelvesChanged(animated);
    });
    // The binder row keeps no animated flag; the signal alone carries it.
    connect(&papers, &ShelfStore::bindersChanged, this, [this, &papers](bool animated) {
        binders_ = BinderShelf::make(papers.binders());
        Q_EMIT bindersChanged(animated);
    });
    connect(&locker, &ShelfStore::filesChanged, this, [this, &locker](bool animated) {
        locker_ = ShelfLayout::locker(locker.files());
        lockerAnimated_ = animated;
        Q_EMIT lockerChanged(animated);
    });
}
