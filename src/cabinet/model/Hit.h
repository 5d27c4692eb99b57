#pragma once

#include <QString>

// What a design point of the cabinet touches. Equal when the kind and every payload are.
struct Hit {
    enum class Kind {
        binder,   // a binder's spine; path is its folder
        file,     // a paper on the shelves, or in the open locker when inLocker; path is the paper's
        more,     // the tag counting the papers not shown, on the shelves or in the locker
        door,     // the closed or ajar doors
        openDoor, // one of the two open doors
        body,     // any other part of the cabinet
        plant,
        locker,   // the locker compartment or its open door
        lamp,
        note,     // the handwritten note inside the left door
    };

    Kind kind = Kind::body;
    QString path;
    bool inLocker = false;

    static Hit binder(const QString& folder) { return {Kind::binder, folder, false}; }
    static Hit file(const QString& path, bool inLocker) { return {Kind::file, path, inLocker}; }
    static Hit more(bool inLocker) { return {Kind::more, {}, inLocker}; }
    static Hit of(Kind kind) { return {kind, {}, false}; }

    friend bool operator==(const Hit&, const Hit&) = default;
};
