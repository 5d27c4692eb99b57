#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Updater;

// What the application hears of the updater: the version of an update that waits for the user
// to install it, and the updater itself while this build has one. Main thread only.
class Updates final : public QObject {
    Q_OBJECT

public:
    Updates();
    ~Updates() override;

    static Updates& shared();

    // Whether this build names an update feed and its key, and no harness drives it (scripted).
    static bool isConfigured(bool scripted);
    static bool isConfigured(const QString& feedUrl, const QString& publicKey, bool scripted);

    // None: this build has no updater. Set at most once.
    Updater* controller() const { return controller_.get(); }
    void setController(std::unique_ptr<Updater> controller);

    const std::optional<QString>& waiting() const { return waiting_; }
    void setWaiting(const std::optional<QString>& version);

    // Runs each time an update is found that the application announces itself.
    std::function<void(const QString& version)> onWaiting;

    // The updater's questions and news.
    bool supportsGentleScheduledUpdateReminders() const { return true; }
    // shownByUpdater: the updater shows this update itself.
    void willPresentUpdate(bool shownByUpdater, const QString& displayVersion);
    void didAttendToUpdate();
    void willFinishUpdateSession();

Q_SIGNALS:
    void waitingChanged();

private:
    void found(const QString& version);

    std::unique_ptr<Updater> controller_;
    std::optional<QString> waiting_;
};
