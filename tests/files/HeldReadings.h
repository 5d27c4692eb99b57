#pragma once

#include "files/ShelfStore.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

// Readings of a store held back on their worker threads until the test lets each go, so that the
// test decides in which order overlapping reloads end. A held reading has already read the folder:
// what it brings is fixed when it is held. Whatever is still held is let go when this goes.
class HeldReadings {
public:
    HeldReadings() = default;
    ~HeldReadings() { releaseAll(); }
    HeldReadings(const HeldReadings&) = delete;
    HeldReadings& operator=(const HeldReadings&) = delete;

    // For ShelfStore::setReader: reads the folder, then waits to be let go.
    ShelfStore::Reader reader() const
    {
        return [state = state_](const QString& folder, ShelfStore::Options options) {
            ShelfStore::Reading reading = ShelfStore::read(folder, options);
            std::unique_lock lock(state->mutex);
            const int index = state->held++;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->all || state->released.contains(index); });
            return reading;
        };
    }

    // Waits until this many readings have been held in all; false when they do not come.
    bool waitForHeld(int count, std::chrono::milliseconds patience = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, patience, [&] { return state_->held >= count; });
    }

    // Lets the reading held index-th (from 0) go on.
    void release(int index)
    {
        const std::lock_guard lock(state_->mutex);
        state_->released.insert(index);
        state_->changed.notify_all();
    }

    void releaseAll()
    {
        const std::lock_guard lock(state_->mutex);
        state_->all = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int held = 0;
        std::set<int> released;
        bool all = false;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
