#pragma once

#include "files/ShelfFile.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// A binder on the top shelf: a direct sub-folder of the papers folder holding a ".binder" colour
// file ({"color": n}). Nothing else about it is stored: its name is the folder's, its place on the
// shelf comes from its creation date and its papers are the visible items directly inside it.
struct Binder {
    QString path; // the folder's absolute path; its identity
    QString name;
    int color = 0; // index into the palette; any integer may be stored
    QDateTime created;
    QList<ShelfFile> files; // one level deep, in the store's order

    struct Starter {
        const char* name;
        int color;
    };

    static constexpr const char* colorFile = ".binder";
    // The most binders the top shelf holds: making another is refused and the shelf shows no more.
    static constexpr int shelfLimit = 8;
    static constexpr std::array<quint32, 8> palette{0x6F8FA6, 0xC9A15B, 0x7E9C82, 0xB9735A,
                                                    0x9A5F6F, 0x5E8A8F, 0x8C7BA6, 0xA98458};
    static constexpr std::array<const char*, 8> paletteNames{"Blue", "Mustard", "Green", "Terracotta",
                                                             "Plum", "Teal",    "Lavender", "Tan"};
    // Made on first launch, in this order.
    static constexpr std::array<Starter, 5> starters{{{"IDs", 4}, {"Tax", 0}, {"Bills", 1}, {"Work", 2}, {"Home", 3}}};

    const QString& id() const { return path; }

    // The palette entry at color modulo 8 (the non-negative remainder: -1 is Tan).
    QColor tint() const;

    // The index in a folder's colour file; 0 when the file is missing, unreadable, no ordinary
    // file, larger than 4 KiB or not a JSON object whose "color" is an integer.
    static int readColor(const QString& folder);

    friend bool operator==(const Binder&, const Binder&) = default;
};

size_t qHash(const Binder& binder, size_t seed = 0);
