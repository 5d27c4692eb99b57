#include "cabinet/model/LockerDrop.h"

#include "files/FileName.h"
#include "files/PutAway.h"
#include "platform/files/FileError.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace LockerDrop {
namespace {

QString closedFor(const QString& name, bool copy)
{
    return PutAway::message(FileError::withText(closedReason), name, copy);
}

PutAway::Outcome closed(const Incoming::Item& item, bool copy)
{
    PutAway::Outcome outcome;
    if (const auto* files = std::get_if<Incoming::Files>(&item)) {
        for (const QString& path : files->paths)
            outcome.problems.append(closedFor(FileName::last(path), copy));
        for (const QString& name : files->undecodable)
            outcome.problems.append(closedFor(name, copy));
    } else {
        outcome.problems.append(QStringLiteral("Couldn't put that away. ") + closedReason);
    }
    return outcome;
}

// One file at a time, each only while the volume is there.
PutAway::Outcome putEach(const QStringList& paths, const QString& folder, bool copy, const std::function<bool()>& isMounted)
{
    PutAway::Outcome total;
    for (const QString& path : paths) {
        if (!isMounted()) {
            total.problems.append(closedFor(FileName::last(path), copy));
            continue;
        }
        const PutAway::Outcome one = PutAway::put({path}, folder, copy);
        total.placed += one.placed;
        total.problems += one.problems;
        total.copiedInstead += one.copiedInstead;
    }
    return total;
}

// The item is held until the filing ends: its scratch copies go with it.
QCoro::Task<PutAway::Outcome> fileEach(Incoming::Files files, QString folder, bool copy, std::function<bool()> isMounted)
{
    QFuture<PutAway::Outcome> filing = QtConcurrent::run(
        [paths = files.paths, folder, copy, isMounted] { return putEach(paths, folder, copy, isMounted); });
    PutAway::Outcome outcome = co_await filing;
    outcome.problems += Incoming::refusals(files, copy);
    co_return outcome;
}

QCoro::Task<PutAway::Outcome> saveChecked(Incoming::Item item, QString folder, bool copy, std::function<bool()> isMounted)
{
    if (!isMounted())
        co_return closed(item, copy);
    QCoro::Task<PutAway::Outcome> saving = Incoming::save(item, folder, copy);
    PutAway::Outcome outcome = co_await saving;
    co_return outcome;
}

QCoro::Task<PutAway::Outcome> ready(PutAway::Outcome outcome)
{
    co_return outcome;
}

} // namespace

Incoming::Work begin(const Incoming::Item& item, const QString& mountPoint, bool copy, std::function<bool()> isMounted)
{
    if (!isMounted()) {
        const PutAway::Outcome outcome = closed(item, copy);
        return [outcome] { return ready(outcome); };
    }
    if (const auto* files = std::get_if<Incoming::Files>(&item))
        return [files = *files, mountPoint, copy, isMounted] { return fileEach(files, mountPoint, copy, isMounted); };
    // Promised files are received in a staging folder inside the volume: asked for only now that
    // it is there, and a volume gone meanwhile takes the staging folder with it.
    if (std::holds_alternative<Incoming::Promises>(item))
        return Incoming::begin(item, mountPoint, copy);
    return [item, mountPoint, copy, isMounted] { return saveChecked(item, mountPoint, copy, isMounted); };
}

} // namespace LockerDrop
