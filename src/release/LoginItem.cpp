/*
 * Switches launching at login by writing or removing an autostart entry, and reports the state by
 * asking that entry whether it runs this program. Every operation builds the entry anew from the
 * Setup, so nothing about the folder is cached except isOn_, which refresh() renews.
 */
#include "release/LoginItem.h"

#include "BuildConfig.h"
#include "platform/model/AssignChanged.h"
#include "platform/processes/AppImageLocation.h"
#include "platform/processes/ExecutablePath.h"
#include "platform/settings/AutostartEntry.h"

#include <QFile>

namespace {

AutostartEntry entryOf(const LoginItem::Setup& setup)
{
    return AutostartEntry(setup.folder, QString::fromLatin1(BuildConfig::appId));
}

} // namespace

LoginItem::Setup LoginItem::Setup::application(const Paths::Root& root)
{
    const auto location = AppImageLocation::check(AppImageLocation::current());
    const auto* file = std::get_if<AppImageLocation::File>(&location);
    return Setup{
        .folder = root ? *root + QStringLiteral("/Autostart") : AutostartEntry::userFolder(),
        .program = file ? QFile::encodeName(file->path) : executableFile(),
    };
}

// The state is read through setup_, since the parameter has already been moved from; this relies
// on setup_ being declared before isOn_.
LoginItem::LoginItem(Setup setup, QObject* parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , isOn_(entryOf(setup_).runs(setup_.program))
{
}

void LoginItem::set(bool on)
{
    const AutostartEntry entry = entryOf(setup_);
    const std::optional<FileError> failure = on ? entry.write(setup_.program, QStringLiteral("Tavelin")) : entry.remove();
    // A success clears the note of an earlier failure. The state is read back in both cases, so a
    // failed change leaves isOn at what the folder holds.
    setNote(failure ? std::optional<QString>(QStringLiteral("Couldn’t change this: ") + failure->reason()) : std::nullopt);
    refresh();
}

void LoginItem::refresh()
{
    setIsOn(entryOf(setup_).runs(setup_.program));
}

bool LoginItem::currentlyOn(const Setup& setup)
{
    return entryOf(setup).runs(setup.program);
}

void LoginItem::applyChoice(bool choice, const Setup& setup)
{
    // This item is temporary, so the note of a failed change goes with it.
    LoginItem item(setup);
    if (item.isOn() != choice)
        item.set(choice);
}

void LoginItem::setIsOn(bool on)
{
    assignChanged(this, isOn_, on, &LoginItem::isOnChanged);
}

void LoginItem::setNote(const std::optional<QString>& note)
{
    assignChanged(this, note_, note, &LoginItem::noteChanged);
}
