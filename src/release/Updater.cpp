/*
 * Runs update checks one at a time and passes on what they find. fetch() sends the request and
 * records who asked, a future watcher brings the response back through the event loop, and
 * finished() judges it: a newer release is opened for the user or announced through the delegate,
 * while other outcomes are told only to a user who asked. The release is kept in found_, so the
 * user's next check opens its page without another request. A single-shot timer, restarted after
 * each scheduled check, drives the automatic ones.
 */
#include "release/Updater.h"

#include "BuildConfig.h"
#include "paths/Paths.h"
#include "platform/settings/DefaultsStore.h"
#include "release/NetworkSession.h"
#include "release/Updates.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace {

const QString automaticKey = QStringLiteral("automaticallyChecksForUpdates");

} // namespace

Updater::Setup Updater::Setup::application()
{
    return Setup{
        .feed = QUrl(QString::fromUtf8(BuildConfig::updateFeedUrl), QUrl::StrictMode),
        .publicKey = QByteArray::fromBase64(QByteArray(BuildConfig::updatePublicKey)),
        .runningVersion = QString::fromUtf8(BuildConfig::version),
        .defaults = Paths::defaults(std::nullopt),
        .open = [](const QUrl& page) { QDesktopServices::openUrl(page); },
        .tell = [](const QString& sentence) {
            QMessageBox alert;
            alert.setText(sentence);
            alert.exec();
        },
    };
}

Updater::Updater(Setup setup, Updates& delegate, QObject* parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , delegate_(delegate)
    , network_(setup_.network ? setup_.network : std::make_shared<NetworkSession>())
{
    pendingLimit_.setSingleShot(true);
    // The abort does not report anything itself: a QtHttpExchange then finishes its response as
    // cut, and the handler below deals with it like any other ending.
    connect(&pendingLimit_, &QTimer::timeout, this, [this] {
        if (pending_)
            pending_->abort();
    });
    connect(&pendingResponse_, &QFutureWatcher<HttpTransport::Response>::finished, this, [this] {
        // The exchange is released before the outcome is handled, because fetch() refuses to start
        // while pending_ is set: a slot on checkFinished may then begin a new check. The response
        // stays readable, since the watcher's future holds it.
        pendingLimit_.stop();
        pending_.reset();
        finished(pendingResponse_.result(), pendingBy_);
    });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        checkInBackground();
        // schedule() reads the setting again, so the chain of checks ends once automatic checks
        // are off.
        schedule();
    });
}

// A check under way is dropped, which aborts it, and never reported.
Updater::~Updater()
{
    // Cut before the members go, so that the handler, which uses them and the delegate, cannot run
    // during destruction.
    pendingResponse_.disconnect(this);
}

void Updater::startUpdater()
{
    if (!automaticallyChecksForUpdates())
        return;
    checkInBackground();
    schedule();
}

bool Updater::automaticallyChecksForUpdates() const
{
    const QVariant value = setup_.defaults ? setup_.defaults->value(automaticKey) : QVariant();
    // Automatic checks are on until a value has been stored, and also when there is no store.
    return value.isValid() ? value.toBool() : true;
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    // Stored first, because schedule() reads the setting back. Turning checks on starts only the
    // timer: the first check comes a whole interval later, 24 hours by default.
    if (setup_.defaults)
        setup_.defaults->setValue(automaticKey, on);
    if (on)
        schedule();
    else
        timer_.stop();
}

void Updater::checkForUpdates()
{
    if (found_) {
        install(*found_);
        return;
    }
    fetch(Initiated::user);
}

void Updater::checkInBackground()
{
    fetch(Initiated::schedule);
}

void Updater::schedule()
{
    if (automaticallyChecksForUpdates())
        timer_.start(setup_.interval);
}

void Updater::fetch(Initiated by)
{
    if (pending_)
        return; // one check at a time
    // The body is capped while it is read, and the whole exchange is timed, so a server that
    // sends slowly or without end is cut off.
    pending_ = network_->send(HttpTransport::Request{
        .url = setup_.feed,
        .idleLimit = setup_.limit,
        .bodyLimit = UpdateFeed::sizeLimit,
    });
    pendingBy_ = by;
    pendingLimit_.start(setup_.limit);
    pendingResponse_.setFuture(pending_->response());
}

void Updater::finished(const HttpTransport::Response& response, Initiated by)
{
    // Only a complete 200 counts. A 404, a redirect that was not followed or a cut body becomes an
    // empty one, told as not reached rather than as unreadable.
    const QByteArray body = response.complete && response.status == 200 ? response.body : QByteArray();
    const UpdateFeed::Result result = body.isEmpty()
        ? UpdateFeed::Result(UpdateFeed::Failure{QStringLiteral("Tavelin couldn’t reach its update information.")})
        : UpdateFeed::read(body, setup_.publicKey);

    if (const auto* release = std::get_if<UpdateFeed::Release>(&result);
        release && UpdateFeed::isNewer(release->version, setup_.runningVersion)) {
        found_ = *release;
        if (by == Initiated::user)
            install(*release);
        else
            delegate_.willPresentUpdate(false, release->version);
    } else if (by == Initiated::user && setup_.tell) {
        const auto* failure = std::get_if<UpdateFeed::Failure>(&result);
        setup_.tell(failure ? failure->sentence : QStringLiteral("Tavelin %1 is the newest version.").arg(setup_.runningVersion));
    }
    Q_EMIT checkFinished();
}

void Updater::install(const UpdateFeed::Release& release)
{
    // found_ is left set, so the user can open the page again; the delegate calls clear only the
    // waiting version.
    if (setup_.open)
        setup_.open(release.page);
    delegate_.didAttendToUpdate();
    delegate_.willFinishUpdateSession();
}
