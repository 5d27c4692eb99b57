/*
 * Keeps the waiting jobs as shared entries and runs them only inside advance(), on the caller's
 * thread. Dropping a Handle merely marks its entry cancelled; the next round of advance() erases
 * it, so a job may drop timers while the loop runs.
 */
#include "platform/model/ManualModelClock.h"

#include <algorithm>

class ManualModelClock::Handle final : public ModelClock::Timer {
public:
    explicit Handle(std::shared_ptr<Entry> entry)
        : entry_(std::move(entry))
    {
    }
    ~Handle() override { entry_->cancelled = true; }

private:
    std::shared_ptr<Entry> entry_;
};

ManualModelClock::ManualModelClock(double start)
    : now_(start)
{
}

std::unique_ptr<ModelClock::Timer> ManualModelClock::start(double seconds, std::function<void()> job)
{
    auto entry = std::make_shared<Entry>(Entry{now_ + std::max(0.0, seconds), started_++, std::move(job), false});
    entries_.push_back(entry);
    return std::make_unique<Handle>(std::move(entry));
}

void ManualModelClock::advance(double seconds)
{
    const double target = now_ + std::max(0.0, seconds);
    // Searches afresh each round, since a job may add or cancel others. From 10, advance(5) runs a
    // job due at 12; if that starts one 2 seconds long, it runs at 14, while one of 4 seconds, due
    // at 16, waits.
    for (;;) {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& entry) { return entry->cancelled; });
        const auto next = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
        if (next == entries_.end() || (*next)->due > target)
            break;
        // Kept alive here while it runs: the job may drop its own timer.
        const std::shared_ptr<Entry> entry = *next;
        entries_.erase(next);
        now_ = std::max(now_, entry->due);
        entry->cancelled = true;
        entry->job();
    }
    now_ = target;
}

int ManualModelClock::pending() const
{
    return int(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->cancelled; }));
}
