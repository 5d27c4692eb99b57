#pragma once

#include <QEvent>

// The harness's own event, told apart from others of its type by a subtype; posted to the
// application so that it is handled behind the events already waiting.
class HarnessEvent final : public QEvent {
public:
    explicit HarnessEvent(int subtype);

    // The one event type the harness registers, the same for the whole process.
    static QEvent::Type kind();

    int subtype() const { return subtype_; }

private:
    int subtype_;
};
