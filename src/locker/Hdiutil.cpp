/*
 * Turns disk-image operations into runs of a child process, and their results into text or
 * exceptions. runSync is the blocking core: run puts it on a worker thread for create, attach and
 * a forced detach, while detachNow and attachedDevices call it on the caller's own thread. A plain
 * detach goes past it to GocryptfsDetach, also on a worker. Exceptions leave the worker as values
 * and are rethrown in the awaiting coroutine. No state is kept between calls; what a run needs
 * comes in its arguments.
 */
#include "locker/Hdiutil.h"

#include "platform/files/PlistPtr.h"
#include "platform/processes/ChildProcess.h"
#include "platform/volumes/GocryptfsDetach.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <variant>


namespace Hdiutil {
namespace {

const QString wrongKeyMessage = QStringLiteral("That key didn't open the locker. Check your recovery key.");

QString realPath(const QString& path)
{
    // canonicalFilePath() is empty for a path that doesn't exist; the cleaned absolute path then
    // stands in, so a missing bundle can still be compared.
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)) : real;
}

std::optional<QString> stringValue(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    // libplist hands out an allocated copy of the string, which belongs to this function and is
    // freed once QString has its own.
    char* text = nullptr;
    plist_get_string_val(node, &text);
    QString value = QString::fromUtf8(text);
    std::free(text);
    return value;
}

// The shortest text dev-entry of an image, the first among equals.
std::optional<QString> deviceOf(plist_t image)
{
    plist_t entities = plist_dict_get_item(image, "system-entities");
    if (!entities || plist_get_node_type(entities) != PLIST_ARRAY)
        return std::nullopt;
    std::optional<QString> shortest;
    for (uint32_t i = 0; i < plist_array_get_size(entities); ++i) {
        plist_t entity = plist_array_get_item(entities, i);
        if (plist_get_node_type(entity) != PLIST_DICT)
            return std::nullopt;
        const auto entry = stringValue(plist_dict_get_item(entity, "dev-entry"));
        // Of "/dev/disk4s1" and "/dev/disk4" the second wins, 10 characters against 12. Entities
        // without a text dev-entry are passed over, but one that isn't a dictionary gives up the
        // whole image.
        if (entry && (!shortest || entry->size() < shortest->size()))
            shortest = entry;
    }
    return shortest;
}

using Outcome = std::variant<QString, std::exception_ptr>;

// Takes the future by value so that it lives in the coroutine's frame for as long as the wait
// lasts.
QCoro::Task<QString> awaitOutcome(QFuture<Outcome> future)
{
    const Outcome outcome = co_await future;
    if (const auto* error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    co_return std::get<QString>(outcome);
}

// Runs the work on a worker thread, awaited; what it throws is thrown to the awaiting caller. Not
// a coroutine itself: GCC 12 destroys the parameters of a coroutine twice when they are captured
// by a lambda inside it.
template <typename Work>
QCoro::Task<QString> onWorker(Work work)
{
    return awaitOutcome(QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return work();
        } catch (...) {
            // Carried out as a value, so the awaiting caller catches the original type, such as
            // Failure with its kind.
            return std::current_exception();
        }
    }));
}

} // namespace

Failure::Failure(const QString& message, bool wrongKey)
    : UserError(message, wrongKey ? Kind::wrongKey : Kind::failed)
{
}

// Drops the lines that hold a warning and joins the rest with spaces: "WARNING: old" followed by
// "hdiutil: attach failed" gives "attach failed". If nothing is left, the verb and status speak
// instead, as in "hdiutil create failed (1)."
QString failureMessage(const QByteArray& errorOutput, const QStringList& arguments, int status)
{
    QStringList kept;
    for (const QString& line : QString::fromUtf8(errorOutput).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.contains(QStringLiteral("WARNING")) && !line.contains(QStringLiteral("deprecat")))
            kept.append(line);
    }
    QString message = kept.join(u' ');
    message.remove(QStringLiteral("hdiutil: "));
    if (message.isEmpty())
        message = QStringLiteral("hdiutil %1 failed (%2).").arg(arguments.value(0)).arg(status);
    return message;
}

QString runSync(const DiskImageTool& tool, const QStringList& arguments, const std::optional<QString>& password)
{
    std::vector<std::string> argv{QFile::encodeName(tool.path).toStdString()};
    for (const QString& argument : arguments)
        argv.push_back(QFile::encodeName(argument).toStdString());
    std::optional<std::string> input;
    if (password)
        input = password->toStdString();
    // The first argument is the verb and picks the deadline. For an empty list value(0) is an
    // empty string, which gets the limit of the other verbs.
    const ChildProcess::Result result = ChildProcess::run(argv, input, tool.deadlineOf(arguments.value(0)));
    if (input)
        std::fill(input->begin(), input->end(), '\0');
    // Tested before the status, so a run that was killed is reported as late and not by the status
    // it ended with.
    if (result.timedOut)
        throw Failure(QStringLiteral("hdiutil %1 didn't finish in time.").arg(arguments.value(0)));
    // Only an attach opens an image with the password; the status alone tells the refusal.
    if (result.status == wrongPasswordStatus && arguments.value(0) == u"attach")
        throw Failure(wrongKeyMessage, true);
    // The same status 3 from any verb but attach ends up here, with the sentence taken from the
    // error output.
    if (result.status != 0)
        throw Failure(failureMessage(QByteArray::fromStdString(result.errorOutput), arguments, result.status));
    return QString::fromUtf8(result.output.data(), qsizetype(result.output.size()));
}

namespace {

// The plain detach the tool would run, here; its failures as the tool's words would read.
QString detachHere(const DiskImageTool& tool, const QString& path)
{
    // The shorter limit wins: a tool deadline of 2 s also bounds this detach, unless the standard
    // one is shorter still.
    const GocryptfsDetach detaching(QFile::encodeName(tool.fusermount).toStdString(),
                                    std::min(tool.deadlineOf(QStringLiteral("detach")), GocryptfsDetach::standardDeadline));
    try {
        detaching.detach(QFile::encodeName(path).toStdString(), false);
    } catch (const GocryptfsDetach::Failure& failure) {
        // The 1 stands in for an exit status, and shows only when the failure's text has nothing
        // left after filtering.
        throw Failure(failureMessage(failure.what(), {QStringLiteral("detach")}, 1));
    } catch (const std::exception& error) {
        // Other errors become a Failure too, so callers of a plain detach meet one type for these
        // and for a refused unmount.
        throw Failure(QStringLiteral("detach failed - %1").arg(QString::fromLocal8Bit(error.what())));
    }
    return {};
}

QCoro::Task<QString> detachPlain(DiskImageTool tool, QString path)
{
    // The lambda holds copies, as the worker may still be running after this function has returned
    // its task.
    return onWorker([tool, path] { return detachHere(tool, path); });
}

} // namespace

QCoro::Task<QString> run(DiskImageTool tool, QStringList arguments, std::optional<QString> password)
{
    // Copies again, for the worker's sake. Unlike detachPlain, this lets a std::system_error from
    // runSync through unchanged.
    return onWorker([tool, arguments, password] { return runSync(tool, arguments, password); });
}

// Waits for the run and drops its output; a failure reaches the caller as the exception run
// throws. "-stdinpass" goes together with the password handed to run.
QCoro::Task<> create(DiskImageTool tool, QString bundle, QString password)
{
    const QStringList arguments{QStringLiteral("create"), QStringLiteral("-quiet"), QStringLiteral("-type"),
                                QStringLiteral("SPARSEBUNDLE"), QStringLiteral("-fs"), QStringLiteral("APFS"),
                                QStringLiteral("-size"), QStringLiteral("50g"), QStringLiteral("-encryption"),
                                QStringLiteral("AES-256"), QStringLiteral("-stdinpass"), QStringLiteral("-volname"),
                                QStringLiteral("Locker"), bundle};
    co_await run(tool, arguments, password);
}

// The one operation whose refusal comes back as kind wrongKey, because runSync looks for
// wrongPasswordStatus only under this verb. Callers can thus tell a wrong key from other failures.
QCoro::Task<> attach(DiskImageTool tool, QString bundle, QString mountPoint, QString password)
{
    const QStringList arguments{QStringLiteral("attach"), QStringLiteral("-stdinpass"), QStringLiteral("-nobrowse"),
                                QStringLiteral("-noautoopen"), QStringLiteral("-noverify"), QStringLiteral("-owners"),
                                QStringLiteral("on"), QStringLiteral("-mountpoint"), mountPoint, bundle};
    co_await run(tool, arguments, password);
}

// A forced detach throws what runSync throws, including std::system_error when the tool can't be
// started; the plain one turns its errors into Failure.
QCoro::Task<> detach(DiskImageTool tool, QString path, bool force)
{
    if (force) {
        const QStringList arguments{QStringLiteral("detach"), QStringLiteral("-quiet"), path, QStringLiteral("-force")};
        co_await run(tool, arguments);
        co_return;
    }
    co_await detachPlain(tool, path);
}

// Blocks the caller, and both attempts go through the tool. Each has its own deadline, so a hung
// volume costs two of them: with a limit of 5 s, about 10 s before this returns.
void detachNow(const DiskImageTool& tool, const QString& path)
{
    try {
        runSync(tool, {QStringLiteral("detach"), QStringLiteral("-quiet"), path});
        return;
    } catch (...) {
        // Refused or not started: forced next.
    }
    try {
        runSync(tool, {QStringLiteral("detach"), QStringLiteral("-quiet"), path, QStringLiteral("-force")});
    } catch (...) {
        // Never throws: the caller is closing up and finds the volume in the mount table if it stayed.
    }
}

QStringList devicesIn(const QByteArray& info, const QString& bundle)
{
    plist_t parsed = nullptr;
    plist_from_memory(info.constData(), uint32_t(info.size()), &parsed);
    // Owns the whole tree; the nodes fetched below are borrowed from it and must not be freed or
    // outlive it. Input that doesn't parse leaves it null, and the list comes back empty.
    const PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return {};
    plist_t images = plist_dict_get_item(root.get(), "images");
    if (!images || plist_get_node_type(images) != PLIST_ARRAY)
        return {};
    // Both sides go through realPath, so a bundle reached by a symbolic link still matches the
    // path the tool reports.
    const QString target = realPath(bundle);
    QStringList devices;
    for (uint32_t i = 0; i < plist_array_get_size(images); ++i) {
        plist_t image = plist_array_get_item(images, i);
        // A malformed entry discards the devices already found as well, whereas an image without a
        // path, or of another bundle, is only skipped.
        if (plist_get_node_type(image) != PLIST_DICT)
            return {};
        const auto path = stringValue(plist_dict_get_item(image, "image-path"));
        if (!path || realPath(*path) != target)
            continue;
        if (const auto device = deviceOf(image))
            devices.append(*device);
    }
    return devices;
}

QStringList attachedDevices(const DiskImageTool& tool, const QString& bundle)
{
    try {
        // runSync decoded the output as UTF-8, so toUtf8 gives the parser its bytes back.
        return devicesIn(runSync(tool, {QStringLiteral("info"), QStringLiteral("-plist")}).toUtf8(), bundle);
    } catch (...) {
        // A tool that cannot list shows no devices; the caller has nothing to detach then.
        return {};
    }
}

} // namespace Hdiutil
