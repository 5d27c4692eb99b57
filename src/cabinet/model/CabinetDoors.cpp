/*
 * Keeps the door state and the key-swing counter, signalling only real changes; a drag moves the
 * doors just between closed and peek, so open doors ignore it.
 */
#include "cabinet/model/CabinetDoors.h"

#include "platform/model/AssignChanged.h"

void CabinetDoors::setState(DoorState state)
{
    assignChanged(this, state_, state, &CabinetDoors::stateChanged);
}

void CabinetDoors::setKeySwingCount(int count)
{
    assignChanged(this, keySwingCount_, count, &CabinetDoors::keySwingCountChanged);
}

void CabinetDoors::followDrag(bool dragging)
{
    if (dragging && state_ == DoorState::closed)
        setState(DoorState::peek);
    else if (!dragging && state_ == DoorState::peek)
        setState(DoorState::closed);
}
