#pragma once

#include "cabinet/model/DoorState.h"

#include <QObject>

// The cabinet's doors: shut, ajar while a drag hovers over them, or wide open, and the swings of
// the key that hangs on them, a counter the drawing plays. Main thread only.
class CabinetDoors final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    DoorState state() const { return state_; }
    void setState(DoorState state);
    bool isOpen() const { return state_ == DoorState::open; }
    // Raised each time the key swings.
    int keySwingCount() const { return keySwingCount_; }
    void setKeySwingCount(int count);

    // Closed doors peek while a drag is over the cabinet and shut again when it ends; open doors
    // stay open.
    void followDrag(bool dragging);

Q_SIGNALS:
    void stateChanged();
    void keySwingCountChanged();

private:
    DoorState state_ = DoorState::closed;
    int keySwingCount_ = 0;
};
