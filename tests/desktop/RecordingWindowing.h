#pragma once

#include "platform/x11/DesktopWindowing.h"

// The window system played by a test on the offscreen platform, which has no stacking or input
// regions: what was asked of it.
class RecordingWindowing final : public DesktopWindowing {
public:
    struct Record {
        int prepared = 0;
        bool raised = false;
        QList<QRect> region;
        // The bounding region asked for: none while the whole window shows.
        std::optional<QList<QRect>> shown;
        // Tells the controller that a compositing manager started or stopped.
        std::function<void(bool running)> compositorChanged;
    };

    explicit RecordingWindowing(std::shared_ptr<Record> record, bool compositor = true)
        : record_(std::move(record)), compositor_(compositor)
    {
    }

    void prepare(WId) override { ++record_->prepared; }
    void setRaised(WId, bool raised) override { record_->raised = raised; }
    void setInputRegion(WId, const QList<QRect>& region) override { record_->region = region; }
    void setShownRegion(WId, const std::optional<QList<QRect>>& region) override { record_->shown = region; }
    bool hasCompositor() const override { return compositor_; }
    void watchCompositor(std::function<void(bool)> changed) override { record_->compositorChanged = std::move(changed); }
    std::optional<bool> staysBelow(WId) const override { return !record_->raised; }

private:
    std::shared_ptr<Record> record_;
    bool compositor_;
};
