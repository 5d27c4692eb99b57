#pragma once

#include "files/FileKind.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

// One paper: an item at the top of the papers folder, of a binder or of the locker.
struct ShelfFile {
    QString path; // the item's absolute path; its identity
    QString name; // the last path component, extension included
    FileKind kind = FileKind::other;
    QDateTime added; // when it came into its folder; distantPast() when unknown

    const QString& id() const { return path; }

    // Earlier than any real date: papers without one sort first.
    static QDateTime distantPast();

    friend bool operator==(const ShelfFile&, const ShelfFile&) = default;
};

size_t qHash(const ShelfFile& file, size_t seed = 0);
