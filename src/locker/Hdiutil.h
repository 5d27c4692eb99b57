#pragma once

#include "locker/DiskImageTool.h"
#include "platform/model/UserError.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The disk-image tool, tavelin-hdiutil, run in a child process: the way Tavelin makes, mounts,
// lists and forcibly detaches locker images. A plain detach, the one every closing runs, is the
// tool's own code run here on a worker thread: starting the tool cost as much as the unmount. The
// password reaches the tool on its standard input only. Every run has a deadline; a run that
// passes it is killed and fails.
namespace Hdiutil {

// The tool's exit status for a password the image does not open with.
inline constexpr int wrongPasswordStatus = 3;

// The error of every tool command, and of nothing else: the user's sentence, of kind wrongKey
// when the tool refused the password.
struct Failure : UserError {
    explicit Failure(const QString& message, bool wrongKey = false);
};

// Blocks until the tool exits. Throws std::system_error when it cannot be started, Failure for a
// non-zero exit or a passed deadline. An attach the tool ends with wrongPasswordStatus throws
// Failure "That key didn't open the locker. Check your recovery key." of kind wrongKey.
QString runSync(const DiskImageTool& tool, const QStringList& arguments, const std::optional<QString>& password = std::nullopt);

// runSync on a worker thread, awaited.
QCoro::Task<QString> run(DiskImageTool tool, QStringList arguments, std::optional<QString> password = std::nullopt);

QCoro::Task<> create(DiskImageTool tool, QString bundle, QString password);
QCoro::Task<> attach(DiskImageTool tool, QString bundle, QString mountPoint, QString password);
// Forced, through the tool. Plain, here: the program DiskImageTool::fusermount run on the
// gocryptfs mount at the path, failing with the sentence the tool gives ("detach failed - ...").
QCoro::Task<> detach(DiskImageTool tool, QString path, bool force);

// A plain detach, then a forced one if that fails; never throws.
void detachNow(const DiskImageTool& tool, const QString& path);

// The devices (dev-entry values) attached from the bundle, shortest entry of each image; empty
// on any failure.
QStringList attachedDevices(const DiskImageTool& tool, const QString& bundle);

// Parses an "info -plist" output for attachedDevices(); exposed for its tests.
QStringList devicesIn(const QByteArray& info, const QString& bundle);

// The sentence of a failed run, from its standard error.
QString failureMessage(const QByteArray& errorOutput, const QStringList& arguments, int status);

} // namespace Hdiutil
