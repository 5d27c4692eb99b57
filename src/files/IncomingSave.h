#pragma once

#include "files/IncomingItem.h"
#include "files/PutAway.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// Filing a drop: files are put away, pictures, links and texts are written as new papers, and
// promised files are received (PromiseDelivery).
namespace Incoming {

// What a promise drop reports when nothing came.
inline const QString notHandedOver = QStringLiteral("The app you dragged from didn't hand the file over.");

// The deferred filing of one drop; the caller runs it in a task and reports its outcome.
using Work = std::function<QCoro::Task<PutAway::Outcome>()>;

// Files any item except promises into folder: files through put-away (copied when copy is set),
// a picture as "<name or Image time stamp>.<ext>", a link as "<link name>.webloc", a text as
// "<note name>.txt" ending with a line feed; each under a free name, never replacing anything.
// Promises give only the notHandedOver problem. The writing runs off the main thread.
QCoro::Task<PutAway::Outcome> save(Item item, QString folder, bool copy);

// One sentence for each dropped file whose path is not UTF-8: "Couldn't put away “name”. ..."
// (or "copy"), saying why it was not filed.
QStringList refusals(const Files& files, bool copy);

// Starts filing at once: for promises the sources are asked now and the work awaits them; for
// anything else the work is save(), and nothing happens before it runs. Main thread.
Work begin(const Item& item, const QString& folder, bool copy);

} // namespace Incoming
