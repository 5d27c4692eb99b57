#pragma once

#include "platform/model/ModelClock.h"

#include <QtGlobal>

#include <list>
#include <memory>

// A model clock that moves only when told to: advance() runs every job that falls due, in the
// order of their times (then of starting), with now() set to each job's time while it runs. For
// tests, the welcome tour's stills and the render tools.
class ManualModelClock final : public ModelClock {
public:
    explicit ManualModelClock(double start = 0);

    double now() const override { return now_; }
    std::unique_ptr<Timer> start(double seconds, std::function<void()> job) override;

    // Moves time on by seconds, running what falls due on the way, also jobs those jobs start.
    void advance(double seconds);
    // The number of jobs still waiting.
    int pending() const;

private:
    struct Entry {
        double due = 0;
        quint64 order = 0;
        std::function<void()> job;
        bool cancelled = false;
    };
    class Handle;

    double now_;
    quint64 started_ = 0;
    std::list<std::shared_ptr<Entry>> entries_;
};
