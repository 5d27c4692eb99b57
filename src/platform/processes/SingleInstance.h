#pragma once

#include "platform/files/OwnedFd.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

class UnixSocketListener;

// One running copy per user and per development root. The first copy takes a lock file and holds it
// for as long as it runs, then listens on a local socket beside it; a later launch finds the lock
// held, connects, asks the running copy to show itself and ends. The lock, not the socket, decides
// who is first: two launches at once leave one copy, and a socket left by a copy that died is
// replaced only by the launch that took the lock. A connection from another user is closed unheard.
// Main thread only.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // Where the copies of one user and root meet.
    struct Place {
        QString lock;
        QString socket;
    };
    // Why a launch can neither run nor reach the running copy, as the user reads it.
    struct Failure {
        QString sentence;
    };
    // The running copy answered: it shows its cabinet and this launch ends.
    struct Reached {};

    // The place in the user's runtime folder, or, without one, in a folder of our own in the
    // temporary folder (made with mode 0700 when missing). That folder is used only when it is a
    // real directory (not a link), ours and closed to group and others; otherwise a failure, and
    // the folder is left alone.
    static std::variant<Place, Failure> place(const std::optional<QString>& root);
    // The folder of our own used where there is no runtime folder.
    static QString fallbackFolder();

    // Takes the place's lock and returns the first copy, or reaches the copy that holds it. A copy
    // that holds the lock but does not answer yet (starting, or busy) is waited for and asked
    // again until the patience runs out; then a failure, never a second copy. A lock that comes
    // free meanwhile (that copy ended) is taken. Needs no application object.
    using Claim = std::variant<std::unique_ptr<SingleInstance>, Reached, Failure>;
    static Claim claim(const Place& place, std::chrono::milliseconds patience = std::chrono::seconds(20));

    ~SingleInstance() override;

    // Starts answering later launches, in place of a socket a copy that died left; false when it
    // cannot. Needs the application object.
    bool listen();

    const Place& where() const { return place_; }

    static inline const QByteArray showMessage = QByteArrayLiteral("show\n");
    static inline const QByteArray answer = QByteArrayLiteral("ok\n");
    // A connection that has not asked within this time is dropped, so that none is held forever.
    static constexpr std::chrono::milliseconds silenceLimit{2000};
    // Room for many launches at once while the main thread is busy.
    static constexpr int backlog = 512;

Q_SIGNALS:
    // A later launch of the same user asked this copy to show itself.
    void activated();

private:
    SingleInstance(Place place, OwnedFd lock);

    void accept(OwnedFd connection);

    Place place_;
    OwnedFd lock_;
    // Goes first, removing its socket while the lock is still held.
    std::unique_ptr<UnixSocketListener> listener_;
};
