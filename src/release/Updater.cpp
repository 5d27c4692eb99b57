#include "release/Updater.h"

#include "BuildConfig.h"
#include "paths/Paths.h"
#include "platform/settings/DefaultsStore.h"
#include "release/ReplyBody.h"
#include "release/Updates.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>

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
{
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    network_.setTransferTimeout(int(setup_.limit.count()));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        checkInBackground();
        schedule();
    });
}

Updater::~Updater()
{
    if (pending_)
        pending_->abort();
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
    return value.isValid() ? value.toBool() : true;
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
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
    QNetworkRequest request(setup_.feed);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = network_.get(request);
    pending_ = reply;
    // The body is capped while it is read, and the whole exchange is timed, so a server that
    // sends slowly or without end is cut off.
    auto* body = new ReplyBody(*reply, UpdateFeed::sizeLimit);
    body->setParent(reply);
    QTimer::singleShot(setup_.limit, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, by] { finished(*reply, *body, by); });
}

void Updater::finished(QNetworkReply& reply, const ReplyBody& replyBody, Initiated by)
{
    reply.deleteLater();
    pending_ = nullptr;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = replyBody.complete() && reply.error() == QNetworkReply::NoError && status == 200
        ? replyBody.bytes()
        : QByteArray();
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
    if (setup_.open)
        setup_.open(release.page);
    delegate_.didAttendToUpdate();
    delegate_.willFinishUpdateSession();
}
