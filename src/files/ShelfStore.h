#pragma once

#include "files/Binder.h"
#include "files/ShelfFile.h"
#include "platform/files/FolderWatch.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class ShelfDisk;

// The papers of one folder and, for the papers folder, its binders: listed, sorted and kept
// current by watching the folder. Two run at a time: the papers folder's (binders organised, the
// whole tree watched) and the locker's over its mount point (one folder watched, and it stops
// itself when the volume goes away). Every action on the disk goes through the store's ShelfDisk;
// a preview store holds fixed lists for drawing and has none, so it cannot touch the disk. The
// folder is read on a worker thread; everything else happens on the main thread, where the store
// lives.
class ShelfStore final : public QObject {
    Q_OBJECT

public:
    // The delays of watching. Tests shorten them; the application keeps these.
    struct Timing {
        std::chrono::milliseconds latency{150};     // the tree watch gathers events this long
        std::chrono::milliseconds treeDelay{100};   // then the papers folder reloads this much later
        std::chrono::milliseconds folderDelay{120}; // a single folder reloads this long after a change
        std::chrono::milliseconds restartDelay{500}; // and is watched anew this long after it was replaced
    };

    // What a store over a folder does besides listing it.
    struct Options {
        bool createIfMissing = false; // makes the folder when it is missing, at start and on each reload
        bool organizesBinders = false; // splits off binders and watches the whole tree
    };

    struct Contents {
        QList<ShelfFile> files;
        QList<Binder> binders;
    };

    // One reading of the folder, made on a worker thread.
    struct Reading {
        Contents contents;
        // The folder's volume is mounted but no longer answers (its server ended).
        bool unreachable = false;
    };

    // Reads the folder for a reload, on a worker thread; read() unless a test holds readings back.
    using Reader = std::function<Reading(const QString& folder, Options options)>;

    // A store over a folder (resolved now); idle until started.
    ShelfStore(const QString& folder, Options options, QObject* parent = nullptr);
    // A preview store over exactly these lists, without a disk; its folder is "/var/empty".
    ShelfStore(QList<ShelfFile> preview, QList<Binder> binders, QObject* parent = nullptr);
    ~ShelfStore() override;

    const QString& folder() const { return folder_; }
    bool createIfMissing() const { return options_.createIfMissing; }
    bool organizesBinders() const { return options_.organizesBinders; }
    bool isPreview() const { return !disk_; }

    // Ascending by date added, then name; with binders organised only the papers that are not binders.
    const QList<ShelfFile>& files() const { return files_; }
    // Ascending by creation date, then name; empty unless binders are organised.
    const QList<Binder>& binders() const { return binders_; }
    // Assign from outside (the welcome tour's demo shelf); observers hear only of a real change.
    void setFiles(const QList<ShelfFile>& files);
    void setBinders(const QList<Binder>& binders);

    void setTiming(const Timing& timing) { timing_ = timing; }
    // A preview store has no folder to read and ignores it.
    void setReader(Reader reader);
    // How many times a reading of the folder was asked for; the watching tests and the harness count on it.
    int reloadCount() const { return reloadCount_; }

    // Creates the folder if asked, starts watching and reads the folder; the task ends once that
    // first reading is published or superseded. A preview store does nothing.
    QCoro::Task<> start();
    // Reads the folder again off the main thread and publishes what changed; animated tells the
    // views to animate it. A reading never replaces a newer one already published, and a store
    // stopped or destroyed meanwhile publishes nothing. The task ends when the reading is
    // published or dropped; it may be dropped itself.
    QCoro::Task<> reload(bool animated);
    // Ends watching, cancels every pending reload and restart, and empties both lists. Safe twice.
    void stop();

    // Papers ascending by date added, then by name (Unicode scalar values after canonical
    // composition, so upper case before lower case); stable.
    static QList<ShelfFile> sorted(QList<ShelfFile> files);
    // The sorted papers of one folder; empty when it cannot be listed.
    static QList<ShelfFile> scan(const QString& folder);
    // The sorted top-level papers and the sorted binders of a papers folder.
    static Contents scanCabinet(const QString& folder);
    // What a reload of a store over this folder finds; any thread.
    static Reading read(const QString& folder, Options options);

Q_SIGNALS:
    void filesChanged(bool animated);
    void bindersChanged(bool animated);
    // The store stopped itself because its folder's volume went away.
    void revoked();
    // A reload found the folder's volume mounted but no longer answering (its server ended); the
    // store goes on, and its owner decides what to do.
    void unreachable();

private:
    void assign(Contents contents, bool animated);
    // Puts the lists said to have changed in place and announces them.
    void publish(Contents contents, bool files, bool binders, bool animated);
    void watchTree(ShelfDisk& disk);
    void watch(ShelfDisk& disk);
    void scheduleReload(std::chrono::milliseconds delay);
    QCoro::Task<> reloadFromWatch();
    void folderChanged(FolderWatch::Events events);

    QString folder_;
    QList<ShelfFile> files_;
    QList<Binder> binders_;
    Options options_;
    Timing timing_;
    int reloadCount_ = 0;
    // Each reading takes the next ticket; one publishes only above the last ticket published.
    quint64 ticketsIssued_ = 0;
    quint64 ticketPublished_ = 0;
    // Raised whenever either list changes.
    quint64 listsVersion_ = 0;
    // None in a preview store.
    std::unique_ptr<ShelfDisk> disk_;
    QTimer pendingReload_;
    QTimer restart_;
};
