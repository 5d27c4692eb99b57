#pragma once

#include "cabinet/model/Bubble.h"
#include "files/Binder.h"
#include "files/ShelfFile.h"
#include "paths/Paths.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

// The sample data the cabinet pictures are made of. It exists only in memory: the folders its
// paths name are never created or read.
struct ShotFixtures {
    // Where the sample papers and binders seem to lie.
    static inline const QString previewFolder = QStringLiteral("/tmp/tavelin-preview");

    struct SampleBinder {
        QString name;
        int color = 0;
        QStringList papers;
    };

    QList<ShelfFile> fourPapers;
    QList<ShelfFile> tenPapers;
    QList<ShelfFile> manyPapers; // 34
    QList<ShelfFile> lockerPapers;
    QList<Binder> binders; // 0 IDs, 1 Tax, 2 Bills, 3 Work, 4 Home

    // Built in this order: four, ten and 34 papers, the locker's papers (under the mount point of
    // the root's support folder), the five binders.
    static ShotFixtures make(const Paths::Root& root);

    // Papers named so in the folder, the one at position p added p seconds into 1970 (UTC); a
    // name without an extension is a folder.
    static QList<ShelfFile> samples(const QStringList& names, const QString& folder);
    // Binders in the preview folder, the one at position p made p seconds into 1970, each
    // holding its sample papers.
    static QList<Binder> sampleBinders(const QList<SampleBinder>& entries);

    // The names of the 34 papers: a Letter, Photo, Sheet, Folder or Scan paper by i mod 5.
    static QStringList manyNames();
};

// Gradients behind the cabinet, as 0xRRGGBB colours from the top-left corner to the bottom-right.
using Wallpaper = QList<QRgb>;

namespace Wallpapers {
inline const Wallpaper light{0xF4F0E9, 0xE9E3D9, 0xDCD5C9};
inline const Wallpaper dusk{0xA8998A, 0x7E7672, 0x5E6676};
inline const Wallpaper dark{0x2C303B, 0x1F222B, 0x15171D};
} // namespace Wallpapers

namespace SampleNotes {
inline const QString noteA = QStringLiteral("aadhaar: IDs binder\nlease: Home\nspare keys: cookie tin\n\ncall bank re: FD");
inline const QString noteB = QStringLiteral("always go to gym without fail");
} // namespace SampleNotes
