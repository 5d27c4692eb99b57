#include "files/IncomingSave.h"

#include "files/Incoming.h"
#include "files/PromiseDelivery.h"
#include "platform/FileOps.h"
#include "platform/NewFile.h"
#include "platform/Webloc.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent>

namespace Incoming {
namespace {

// Two drops writing the same name at the same moment both end up filed: the later one takes the
// next free name instead of failing.
constexpr int attemptsOnTakenName = 8;

PutAway::Outcome problem(const QString& sentence)
{
    PutAway::Outcome outcome;
    outcome.problems.append(sentence);
    return outcome;
}

PutAway::Outcome write(const QByteArray& bytes, const QString& fileName, const QString& folder)
{
    if (const FileOps::Failure failure = FileOps::makePath(folder))
        return problem(PutAway::message(*failure, fileName, true));
    std::optional<FileError> failure;
    for (int attempt = 0; attempt < attemptsOnTakenName; ++attempt) {
        const QString destination = PutAway::uniqueDestination(fileName, folder);
        failure = NewFile::write(destination, bytes);
        if (!failure) {
            PutAway::Outcome outcome;
            outcome.placed.append(destination);
            return outcome;
        }
        if (failure->code() != EEXIST)
            break;
    }
    return problem(PutAway::message(*failure, fileName, true));
}

struct Paper {
    QByteArray bytes;
    QString fileName;
};

Paper paperFor(const Image& image, const QDateTime& now)
{
    return {image.data, image.name.value_or(timestampName(QStringLiteral("Image"), now)) + u'.' + image.ext};
}

Paper paperFor(const Link& link, const QDateTime&)
{
    return {Webloc::encode(link.url), linkName(link.url, link.title) + QStringLiteral(".webloc")};
}

Paper paperFor(const Text& text, const QDateTime& now)
{
    QByteArray bytes = text.text.toUtf8();
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return {bytes, noteName(text.text, now) + QStringLiteral(".txt")};
}

QCoro::Task<PutAway::Outcome> writePaper(Paper paper, QString folder)
{
    co_return co_await QtConcurrent::run(
        [paper = std::move(paper), folder = std::move(folder)] { return write(paper.bytes, paper.fileName, folder); });
}

// A coroutine of its own, so that the delivery lives in its frame for as long as it is awaited.
QCoro::Task<PutAway::Outcome> awaitDelivery(std::shared_ptr<PromiseDelivery> delivery)
{
    co_return co_await delivery->outcome();
}

} // namespace

QCoro::Task<PutAway::Outcome> save(Item item, QString folder, bool copy)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (const auto* files = std::get_if<Files>(&item))
        co_return co_await PutAway::run(files->paths, folder, copy);
    if (std::holds_alternative<Promises>(item))
        co_return problem(notHandedOver);
    if (const auto* image = std::get_if<Image>(&item))
        co_return co_await writePaper(paperFor(*image, now), folder);
    if (const auto* link = std::get_if<Link>(&item))
        co_return co_await writePaper(paperFor(*link, now), folder);
    co_return co_await writePaper(paperFor(std::get<Text>(item), now), folder);
}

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
