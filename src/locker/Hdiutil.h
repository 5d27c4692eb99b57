#pragma once

#include "platform/UserError.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <optional>

// The disk-image tool, tavelin-hdiutil, run in a child process: the only way Tavelin makes,
// mounts, unmounts and lists locker images. The password reaches the tool on its standard input
// only. Every run has a deadline; a run that passes it is killed and fails.
namespace Hdiutil {

// The error of every tool command, and of nothing else: the user's sentence, of kind wrongKey
// when the tool refused the password.
struct Failure : UserError {
    explicit Failure(const QString& message, bool wrongKey = false);
};

// The tool's file: LockerConfig::hdiutil, beside the running executable when it is a bare name.
QString tool();

// How long one run of a verb may take before it is killed.
std::chrono::milliseconds deadline(const QString& verb);

// Blocks until the tool exits. Throws std::system_error when it cannot be started, Failure for a
// non-zero exit or a passed deadline.
QString runSync(const QStringList& arguments, const std::optional<QString>& password = std::nullopt);

// runSync on a worker thread, awaited.
QCoro::Task<QString> run(QStringList arguments, std::optional<QString> password = std::nullopt);

QCoro::Task<> create(QString bundle, QString password);

// A refused password throws Failure "That key didn't open the locker. Check your recovery key."
// with wrongKey set.
QCoro::Task<> attach(QString bundle, QString mountPoint, QString password);

QCoro::Task<> detach(QString path, bool force);

// A plain detach, then a forced one if that fails; never throws.
void detachNow(const QString& path);

// The devices (dev-entry values) attached from the bundle, shortest entry of each image; empty
// on any failure.
QStringList attachedDevices(const QString& bundle);

// Parses an "info -plist" output for attachedDevices(); exposed for its tests.
QStringList devicesIn(const QByteArray& info, const QString& bundle);

// The sentence of a failed run, from its standard error.
QString failureMessage(const QByteArray& errorOutput, const QStringList& arguments, int status);

// Points Hdiutil at another tool and deadline while it lives. Tests only; not thread-safe
// against runs already under way.
class ScopedTool {
public:
    explicit ScopedTool(QString path, std::optional<std::chrono::milliseconds> deadline = std::nullopt);
    ~ScopedTool();
    ScopedTool(const ScopedTool&) = delete;
    ScopedTool& operator=(const ScopedTool&) = delete;
};

} // namespace Hdiutil
