#pragma once

#include "release/HttpTransport.h"
#include "release/UpdateFeed.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DefaultsStore;
class Updates;

// The small updater: reads the signed feed now and then, tells the delegate of a newer release,
// and installs one by opening its download page. It never downloads or runs code itself.
class Updater final : public QObject {
    Q_OBJECT

public:
    struct Setup {
        QUrl feed;
        // 32 raw bytes.
        QByteArray publicKey;
        QString runningVersion;
        // Holds the automatic-check setting.
        std::shared_ptr<DefaultsStore> defaults;
        // Opens the download page.
        std::function<void(const QUrl&)> open;
        // Tells the user the outcome of a check they asked for.
        std::function<void(const QString&)> tell;
        std::chrono::milliseconds interval = std::chrono::hours(24);
        std::chrono::milliseconds limit = std::chrono::seconds(20);
        // Where the feed is read; the network module's own session, loaded with the first check,
        // when none is given.
        std::shared_ptr<HttpTransport::Session> network = {};

        // The build's feed and key, the standard settings, the browser and a message box.
        static Setup application();
    };

    Updater(Setup setup, Updates& delegate, QObject* parent = nullptr);
    ~Updater() override;

    // Checks at once and then at each interval while automatic checks are on.
    void startUpdater();

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

    // The user's check: opens the page of a release already found, else reads the feed and opens
    // the page of a newer release or says that there is none.
    void checkForUpdates();
    // A scheduled check: a newer release is left to the delegate to announce.
    void checkInBackground();

Q_SIGNALS:
    // A check has ended, whatever it found.
    void checkFinished();

private:
    enum class Initiated { user, schedule };

    void fetch(Initiated by);
    void finished(const HttpTransport::Response& response, Initiated by);
    void install(const UpdateFeed::Release& release);
    void schedule();

    Setup setup_;
    Updates& delegate_;
    std::shared_ptr<HttpTransport::Session> network_;
    QTimer timer_;
    // The check under way, its time limit, and who asked for it.
    std::unique_ptr<HttpTransport::Exchange> pending_;
    QTimer pendingLimit_;
    QFutureWatcher<HttpTransport::Response> pendingResponse_;
    Initiated pendingBy_ = Initiated::schedule;
    std::optional<UpdateFeed::Release> found_;
};
