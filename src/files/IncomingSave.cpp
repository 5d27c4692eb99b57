/*
 * Files a dropped item. Existing files go through put-away, while pictures, links and texts are
 * first turned into bytes and a file name and then written on a worker thread. Promised files take
 * a separate path that starts in begin(), since their sources must be asked during the drop.
 * Failures come back as sentences in the outcome, next to whatever was placed. The tasks own what
 * they work on, so the caller's item may go while they wait.
 */
#include "files/IncomingSave.h"

#include "files/FreeNames.h"
#include "files/Incoming.h"
#include "files/PromiseDelivery.h"
#include "platform/files/AddedDate.h"
#include "platform/files/FileOps.h"
#include "platform/files/NewFile.h"
#include "platform/files/Webloc.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent>

#include <type_traits>

namespace Incoming {
namespace {

PutAway::Outcome problem(const QString& sentence)
{
    PutAway::Outcome outcome;
    outcome.problems.append(sentence);
    return outcome;
}

// Two drops writing the same name at the same moment both end up filed: the later one takes the
// next free name instead of failing.
PutAway::Outcome write(const QByteArray& bytes, const QString& fileName, const QString& folder)
{
    if (const FileOps::Failure failure = FileOps::makePath(folder))
        return problem(PutAway::message(*failure, fileName, true));
    FreeNames names(folder);
    // Only a taken name is worth another try; any other error ends the loop. When every attempt
    // meets a taken name, that failure is the one reported.
    FileError failure = FileError::taken();
    for (int attempt = 0; attempt < FreeNames::maxAttempts; ++attempt) {
        const QString destination = names.next(fileName);
        const std::optional<FileError> written = NewFile::write(destination, bytes);
        if (!written) {
            // Stamped only once the file is there under its final name.
            AddedDate::stamp(destination);
            PutAway::Outcome outcome;
            outcome.placed.append(destination);
            return outcome;
        }
        failure = *written;
        if (!failure.isTaken())
            break;
        // Marks the name as used, so that next() moves on to another one.
        names.take(destination);
    }
    return problem(PutAway::message(failure, fileName, true));
}

struct Paper {
    QByteArray bytes;
    QString fileName;
};

Paper paperFor(const Image& image, const QDateTime& now)
{
    // A picture named "cat" with the extension "jpg" becomes "cat.jpg"; the time stamp serves only
    // when no name was found.
    return {image.data, image.name.value_or(timestampName(QStringLiteral("Image"), now)) + u'.' + image.ext};
}

Paper paperFor(const Link& link, const QDateTime&)
{
    return {Webloc::encode(link.url), linkName(link.url, link.title) + QStringLiteral(".webloc")};
}

Paper paperFor(const Text& text, const QDateTime& now)
{
    QByteArray bytes = text.text.toUtf8();
    // "Milk" is written with a line feed added, while a text that already ends in one is left as
    // it is.
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return {bytes, noteName(text.text, now) + QStringLiteral(".txt")};
}

// Futures and tasks are named before they are awaited: GCC 12 destroys a temporary inside a
// co_await expression twice.
QCoro::Task<PutAway::Outcome> writePaper(Paper paper, QString folder)
{
    // The lambda holds copies, because it runs on another thread and must not refer to this
    // coroutine's frame.
    QFuture<PutAway::Outcome> writing = QtConcurrent::run([paper, folder] { return write(paper.bytes, paper.fileName, folder); });
    PutAway::Outcome outcome = co_await writing;
    co_return outcome;
}

// A coroutine of its own, so that the delivery lives in its frame for as long as it is awaited.
QCoro::Task<PutAway::Outcome> awaitDelivery(std::shared_ptr<PromiseDelivery> delivery)
{
    QCoro::Task<PutAway::Outcome> receiving = delivery->outcome();
    PutAway::Outcome outcome = co_await receiving;
    co_return outcome;
}

} // namespace

// The parameters are taken by value so that they live in the coroutine's frame across each
// co_await. The item kept there also holds its scratch folders, whose files must exist until
// put-away has finished.
QCoro::Task<PutAway::Outcome> save(Item item, QString folder, bool copy)
{
    if (const auto* files = std::get_if<Files>(&item)) {
        QCoro::Task<PutAway::Outcome> filing = PutAway::run(files->paths, folder, copy);
        PutAway::Outcome outcome = co_await filing;
        // A mixed drop is filed as far as possible: files with usable paths are put away, and the
        // others add their refusals to the same outcome.
        outcome.problems += refusals(*files, copy);
        co_return outcome;
    }
    if (std::holds_alternative<Promises>(item))
        co_return problem(notHandedOver);
    const QDateTime now = QDateTime::currentDateTime();
    const Paper paper = std::visit(
        [&](const auto& content) -> Paper {
            // The visitor has to compile for every alternative, and paperFor() has no overload for
            // these two. Both have returned above, so the empty paper is never written.
            if constexpr (std::is_same_v<std::decay_t<decltype(content)>, Files>
                          || std::is_same_v<std::decay_t<decltype(content)>, Promises>)
                return {};
            else
                return paperFor(content, now);
        },
        item);
    QCoro::Task<PutAway::Outcome> writing = writePaper(paper, folder);
    PutAway::Outcome outcome = co_await writing;
    co_return outcome;
}

// Gives an empty list when every name could be decoded, so it can be added to an outcome without a
// test.
QStringList refusals(const Files& files, bool copy)
{
    const FileError undecodable = FileError::withText(QStringLiteral("Its name isn't valid UTF-8 text. Rename it, then try again."));
    QStringList sentences;
    for (const QString& name : files.undecodable)
        sentences.append(PutAway::message(undecodable, name, copy));
    return sentences;
}

// The two kinds of work differ in when they start: a delivery is created here, before the work is
// called, while save() begins only with the call. Both lambdas hold what they need by value and
// hand it on by value, so the returned task doesn't depend on the Work object staying alive.
Work begin(const Item& item, const QString& folder, bool copy)
{
    if (const auto* promises = std::get_if<Promises>(&item)) {
        // Asked now, while the drop is handled; promised files are always moved out of staging.
        auto delivery = std::make_shared<PromiseDelivery>(promises->receivers, folder);
        return [delivery]() { return awaitDelivery(delivery); };
    }
    return [item, folder, copy]() { return save(item, folder, copy); };
}

} // namespace Incoming
