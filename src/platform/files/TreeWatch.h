#pragma once

#include "platform/files/Inotify.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

// Watches a folder and its direct sub-folders (all that a papers folder shows) with inotify and
// reports changes in batches: the first event after a quiet spell starts the latency, and one
// changed() follows when it runs out, however many events came in between.
class TreeWatch final : public QObject {
    Q_OBJECT

public:
    // None when the folder cannot be watched.
    static std::unique_ptr<TreeWatch> start(const QString& folder, std::chrono::milliseconds latency);
    ~TreeWatch() override;

    // Watches the folder again after it was replaced or removed and made anew, with its
    // sub-folders. Cheap when nothing was lost.
    void resync();

Q_SIGNALS:
    void changed();

private:
    TreeWatch(QString folder, std::chrono::milliseconds latency);
    bool watchAll();
    void watchFolder(const QByteArray& name);
    void handle(const QList<Inotify::Event>& events);
    // Whether the event only touched the attributes of an item whose date is recorded on it, so
    // that nothing shown can have changed (the listing's own recording of dates is such a touch).
    bool leavesDatesAsTheyWere(const Inotify::Event& event) const;

    QString folder_;
    std::unique_ptr<Inotify> inotify_;
    QTimer latency_;
    int root_ = -1;
    bool lost_ = false;
    QHash<QByteArray, int> folders_;
};
