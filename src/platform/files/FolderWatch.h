#pragma once

#include "platform/files/Inotify.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>

// Watches one folder (the locker's mount point) for its contents changing, the folder itself
// being replaced, and its volume going away.
class FolderWatch final : public QObject {
    Q_OBJECT

public:
    enum Event {
        contents = 0x1, // items came, went or were renamed
        replaced = 0x2, // the folder itself was deleted or renamed
        revoked = 0x4,  // the volume holding it was unmounted
    };
    Q_DECLARE_FLAGS(Events, Event)

    // None when the folder cannot be watched.
    static std::unique_ptr<FolderWatch> start(const QString& folder);
    ~FolderWatch() override;

Q_SIGNALS:
    // One signal per batch of events; a receiver may destroy the watch.
    void changed(FolderWatch::Events events);

private:
    FolderWatch();
    void handle(const QList<Inotify::Event>& events);

    std::unique_ptr<Inotify> inotify_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FolderWatch::Events)
