#pragma once

#include "files/IncomingItem.h"
#include "files/IncomingSave.h"

#include <QString>

#include <functional>

// Filing a drop into the open locker. The volume can go away while a drop is filed (the auto-lock,
// a sleep, the watchdog); what is filed after that would land in the bare mount folder, in the
// clear. So the volume is checked before each file, and anything that finds it gone is reported
// as a problem and stays where it was.
namespace LockerDrop {

// The reason given for each item that found the locker closed.
inline const QString closedReason = QStringLiteral("The locker was locked before it could go in.");

// Like Incoming::begin() into the mount point, with isMounted asked (from a worker thread too)
// before each file, picture, link or text is written, and before promised files are asked for.
Incoming::Work begin(const Incoming::Item& item, const QString& mountPoint, bool copy, std::function<bool()> isMounted);

} // namespace LockerDrop
