#pragma once

#include "draw/Timing.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

// Insertion and removal transitions of a list keyed by identity: an item whose key is new comes
// in over `insertion`, an item whose key went away stays (with its last value) while it leaves
// over `removal`. The items present at the first update are simply there. A key that comes back
// while leaving returns from where it was.
template <typename Key, typename Value>
class Transitions {
public:
    struct Entry {
        Key key;
        Value value;
        // 0: absent, 1: fully in.
        double presence;
        bool leaving;
    };

    Transitions(Timing insertion, Timing removal)
        : insertion_(insertion)
        , removal_(removal)
    {
    }

    // The items now in the list, in order, each with its key.
    template <typename KeyOf>
    void update(const std::vector<Value>& items, KeyOf keyOf, double now)
    {
        std::vector<Item> next;
        next.reserve(items.size() + items_.size());
        for (const Value& value : items) {
            const Key key = keyOf(value);
            const auto old = find(key);
            Item item{key, value, now, 1, false};
            if (old != items_.end()) {
                if (old->leaving) {
                    // Back before it was gone: come in again from where it is.
                    item.start = now;
                    item.from = presenceOf(*old, now);
                } else {
                    item.start = old->start;
                    item.from = old->from;
                }
            } else if (!first_) {
                item.from = 0;
            }
            next.push_back(item);
        }
        // Keys that went away keep their place among their old neighbours while they leave.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& old = items_[i];
            if (std::any_of(next.begin(), next.end(), [&](const Item& n) { return n.key == old.key; }))
                continue;
            if (old.leaving && presenceOf(old, now) <= 0)
                continue;
            Item leaving = old;
            if (!old.leaving) {
                leaving.leaving = true;
                leaving.start = now;
                leaving.from = presenceOf(old, now);
            }
            auto position = next.begin();
            if (i > 0) {
                const Key& before = items_[i - 1].key;
                const auto it = std::find_if(next.begin(), next.end(), [&](const Item& n) { return n.key == before; });
                position = it == next.end() ? next.end() : it + 1;
            }
            next.insert(position, leaving);
        }
        items_ = std::move(next);
        first_ = false;
    }

    // Everything to draw at `now`: present items and those still leaving.
    std::vector<Entry> entries(double now) const
    {
        std::vector<Entry> result;
        for (const Item& item : items_) {
            const double presence = presenceOf(item, now);
            if (item.leaving && presence <= 0)
                continue;
            result.push_back({item.key, item.value, presence, item.leaving});
        }
        return result;
    }

    double presence(const Key& key, double now) const
    {
        const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.key == key; });
        return it == items_.end() ? 0 : presenceOf(*it, now);
    }

    double restTime() const
    {
        double rest = -std::numeric_limits<double>::infinity();
        for (const Item& item : items_) {
            const Timing& timing = item.leaving ? removal_ : insertion_;
            if (item.from != (item.leaving ? 0 : 1))
                rest = std::max(rest, item.start + timing.delay + timing.duration);
        }
        return rest;
    }

    bool isMoving(double now) const { return now < restTime(); }

private:
    struct Item {
        Key key;
        Value value;
        double start;
        double from;
        bool leaving;
    };

    auto find(const Key& key) { return std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.key == key; }); }

    double presenceOf(const Item& item, double now) const
    {
        const double to = item.leaving ? 0 : 1;
        const Timing& timing = item.leaving ? removal_ : insertion_;
        return item.from + (to - item.from) * timing.progress(now - item.start);
    }

    Timing insertion_;
    Timing removal_;
    std::vector<Item> items_;
    bool first_ = true;
};
