#pragma once

#include "dev/PlateLayer.h"
#include "files/Binder.h"
#include "files/ShelfFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The cabinet cut into transparent layers on its 560 x 650 design canvas, so that a web page can
// stack them again and move the doors, the key, the locker and the plant; and "manifest.json",
// which says where each layer sits and what the moving parts turn about.
namespace SitePlates {

// Renders every layer and the manifest into the folder (made when missing) and prints
// "<n> layers → <folder>", n counting only the layers written. A layer that did not render prints
// "failed: <name>"; a file that could not be written is named on standard error. False when
// anything was not written.
bool render(const QString& folder);

// The layers in the order they are written, with the sample cabinets they draw.
QList<PlateLayer> layers();

// The five binders on the sample cabinets' top shelf, dated 1970 plus their index in seconds.
QList<Binder> sampleBinders();
// Papers of those names in the folder, dated 1970 plus their index in seconds.
QList<ShelfFile> samples(const QStringList& names, const QString& folder);

} // namespace SitePlates
