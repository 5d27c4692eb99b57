#pragma once

#include <QObject>

// Assigns value to one observed field of object and emits its change signal, only when the value
// differs: how every part of the cabinet model notifies only on a real change.
template <typename Object, typename T>
void assignChanged(Object* object, T& field, const T& value, void (Object::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(object->*changed)();
}
