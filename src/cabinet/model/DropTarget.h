#pragma once

#include <QString>

// Where a drop lands: a binder's folder, the papers folder (the cabinet) or the open locker.
// Two targets are equal when the kind is and, for binders, the folder too.
struct DropTarget {
    enum class Kind { binder, cabinet, locker };

    Kind kind = Kind::cabinet;
    QString folder; // the binder's; empty for the other kinds

    static DropTarget binder(const QString& folder) { return {Kind::binder, folder}; }
    static DropTarget cabinet() { return {Kind::cabinet, {}}; }
    static DropTarget locker() { return {Kind::locker, {}}; }

    friend bool operator==(const DropTarget&, const DropTarget&) = default;
};
