#include "locker/LockerDisk.h"

#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "paths/Paths.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QtConcurrent>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// One plain detach of the mount point; false when the tool refused or failed.
QCoro::Task<bool> detachedPlainly(DiskImageTool tool, QString path)
{
    try {
        co_await Hdiutil::detach(tool, path, false);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace

LockerDisk::LockerDisk(LockerContext context)
    : context_(std::move(context))
    , watchdog_(context_.watchdog)
{
}

QString LockerDisk::mountPoint() const
{
    return LockerPlaces::mountPoint(context_.root);
}

bool LockerDisk::isMounted() const
{
    return LockerPlaces::isMounted(context_.root);
}

bool LockerDisk::bundleExists() const
{
    return LockerPlaces::bundleExists(context_.root);
}

bool LockerDisk::mountIsPrivate() const
{
    return LockerPlaces::mountIsPrivate(context_.root);
}

bool LockerDisk::isStale() const
{
    return LockerPlaces::isStale(context_.root);
}

QFuture<bool> LockerDisk::staleProbe() const
{
    return QtConcurrent::run([root = context_.root] { return LockerPlaces::isStale(root); });
}

QCoro::Task<LockerKey::Opened> LockerDisk::openKey(QString reason) const
{
    return LockerKey::open(context_, std::move(reason));
}

void LockerDisk::saveKey(const QString& key) const
{
    LockerKey::save(context_, key);
}

void LockerDisk::tidyKey(const LockerKey::Opened& opened) const
{
    try {
        if (opened.source == LockerKey::Source::keychain && context_.enclave)
            LockerKey::save(context_, opened.key);
        else if (opened.source == LockerKey::Source::seal)
            LockerKey::Keychain::remove(context_);
    } catch (...) {
        // The key stays where it was found, and opened the locker from there.
    }
}

void LockerDisk::makeSupportFolder() const
{
    try {
        Paths::makeSupport(context_.root);
    } catch (const std::exception&) {
        const QString folder = Paths::friendly(Paths::support(context_.root));
        throw UserError(QStringLiteral("Couldn't make the folder %1.").arg(folder));
    }
}

void LockerDisk::makeMountPoint() const
{
    if (!QDir().mkpath(mountPoint()))
        throw UserError(QStringLiteral("Couldn't make the folder %1.").arg(Paths::friendly(mountPoint())));
}

void LockerDisk::makeMountPrivate() const
{
    QFile::setPermissions(mountPoint(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void LockerDisk::removeNewImage() const
{
    if (isMounted())
        Hdiutil::detachNow(context_.tool, mountPoint());
    QDir(LockerPlaces::bundle(context_.root)).removeRecursively();
}

QCoro::Task<bool> LockerDisk::mount(QString password)
{
    makeSupportFolder();
    makeMountPoint();
    if (isMounted() && isStale()) {
        // A volume whose daemon has ended answers nothing: it is cleaned up, never adopted.
        QCoro::Task<> detaching = unmount();
        co_await detaching;
    }
    if (isMounted()) {
        makeMountPrivate();
        co_return false;
    }
    co_await Hdiutil::attach(context_.tool, LockerPlaces::bundle(context_.root), mountPoint(), password);
    makeMountPrivate();
    co_return true;
}

void LockerDisk::prepareNewImage() const
{
    makeSupportFolder();
    if (bundleExists())
        throw UserError(QStringLiteral("There's already a locker at %1.").arg(Paths::friendly(LockerPlaces::bundle(context_.root))));
}

QCoro::Task<> LockerDisk::makeImage(QString password)
{
    const QString bundle = LockerPlaces::bundle(context_.root);
    try {
        co_await Hdiutil::create(context_.tool, bundle, password);
        makeMountPoint();
        // The new image is attached for a moment: guarded like any opening.
        watchdog_.start();
        co_await Hdiutil::attach(context_.tool, bundle, mountPoint(), password);
        makeMountPrivate();
        // The marker some desktop indexers honour: the volume's contents stay out of search.
        QFile(mountPoint() + QStringLiteral("/.metadata_never_index")).open(QIODevice::WriteOnly);
        co_await unmount();
        saveKey(password);
    } catch (...) {
        removeNewImage();
        throw;
    }
}

QCoro::Task<> LockerDisk::unmount() const
{
    // Copies: the locker may go while a detach runs.
    const DiskImageTool tool = context_.tool;
    const Paths::Root root = context_.root;
    const QString path = LockerPlaces::mountPoint(root);
    // Busy for a moment, most likely, when the first try fails: tried again after a pause, then
    // forced, unless nothing is left to detach by then.
    if (co_await detachedPlainly(tool, path) || !LockerPlaces::isMounted(root))
        co_return;
    co_await QCoro::sleepFor(300ms);
    if (!LockerPlaces::isMounted(root) || co_await detachedPlainly(tool, path) || !LockerPlaces::isMounted(root))
        co_return;
    co_await Hdiutil::detach(tool, path, true);
}

void LockerDisk::detachNow(std::chrono::milliseconds deadline) const
{
    DiskImageTool quick = context_.tool;
    quick.deadline = std::min<std::chrono::milliseconds>(quick.deadline.value_or(deadline), deadline);
    Hdiutil::detachNow(quick, mountPoint());
}

void LockerDisk::cleanUpAfterCrash() const
{
    if (bundleExists())
        LockerWatchdog::detachLocker(context_);
}
