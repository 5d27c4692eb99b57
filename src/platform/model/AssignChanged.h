#pragma once

#include <QObject>

#include <type_traits>
#include <utility>

// Assigns value to one observed field of object and emits its change signal, only when the value
// differs: how every observed object of Tavelin notifies only on a real change. The signal takes
// nothing or the new value.
template <typename Object, typename T, typename Signal>
void assignChanged(Object* object, T& field, std::type_identity_t<T> value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    if constexpr (std::is_invocable_v<Signal, Object*>)
        Q_EMIT(object->*changed)();
    else
        Q_EMIT(object->*changed)(field);
}
