/*
 * Merges the layer's current cards with the remembered ones, matched by file path, and gives each
 * a presence driven by a spring. Only update() changes the entries, so it comes before shown() and
 * restTime() in a pass; these two just read them.
 */
#include "cabinet/views/shelf/CardTransitions.h"

#include <algorithm>
#include <limits>

QStringList CardTransitions::update(const QList<ShelfLayout::Card>& cards, double now, bool animate)
{
    std::vector<Entry> next;
    next.reserve(std::size_t(cards.size()) + entries_.size());
    for (const ShelfLayout::Card& card : cards) {
        const auto old = std::find_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return e.card.file.path == card.file.path; });
        // A known card takes its new place from the layout but keeps its old presence, so a pop
        // still running goes on.
        Entry entry{card, AnimatedValue(1), false};
        if (old != entries_.end()) {
            entry.presence = old->presence;
            // Back while it was leaving: comes in again from where it is.
            if (old->leaving) {
                if (animate)
                    entry.presence.animate(1, spring, now);
                else
                    entry.presence.set(1);
            }
        } else if (animate && seen_) {
            entry.presence = AnimatedValue(0);
            entry.presence.animate(1, spring, now);
        }
        next.push_back(std::move(entry));
    }
    QStringList gone;
    for (Entry& old : entries_) {
        const QString& path = old.card.file.path;
        if (std::any_of(next.begin(), next.end(), [&](const Entry& e) { return e.card.file.path == path; }))
            continue;
        if (!old.leaving && animate) {
            old.leaving = true;
            old.presence.animate(0, spring, now);
        }
        // A leaving card stays until its spring rests; one that left without animation is reported
        // gone at once.
        if (old.leaving && old.presence.isMoving(now))
            next.push_back(std::move(old));
        else
            gone.append(path);
    }
    entries_ = std::move(next);
    // Set even after an empty first pass, so the first paper on an empty shelf can pop in.
    seen_ = true;
    return gone;
}

std::vector<CardTransitions::Shown> CardTransitions::shown(double now) const
{
    std::vector<Shown> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        // A fade may end between updates: the entry is hidden here and dropped by the next
        // update().
        if (entry.leaving && !entry.presence.isMoving(now))
            continue;
        result.push_back({entry.card, entry.presence.value(now), entry.leaving});
    }
    return result;
}

double CardTransitions::restTime() const
{
    // With no cards the rest time lies before any `now`.
    double rest = -std::numeric_limits<double>::infinity();
    for (const Entry& entry : entries_)
        rest = std::max(rest, entry.presence.restTime());
    return rest;
}
