#pragma once

#include "files/IncomingItem.h"

#include <QObject>
#include <QString>

#include <functional>

class BrowserModel;
class QDropEvent;
class QWidget;

// Makes a widget a drop target of the browser: it takes drags that offer something the browser
// can file, highlights itself in the model while a drag is over it, and hands the dropped item to
// perform once it has been read off the main thread. Whether to copy is the Ctrl key held at the
// moment of the drop. The drop is always accepted as a copy: the browser moves files itself, so
// the source never deletes anything on our word. The filter belongs to the widget.
class IncomingDrop final : public QObject {
    Q_OBJECT

public:
    using Perform = std::function<void(Incoming::Item item, bool copy)>;

    // The widget receiving the drag events (a scroll area's viewport, not the area); id is the
    // model's drop target id.
    IncomingDrop(QWidget& target, QString id, BrowserModel& browser, Perform perform);

    const QString& id() const { return id_; }

Q_SIGNALS:
    // A drop was read: handed over, or found to hold nothing.
    void dropRead();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drop(QDropEvent& event);

    QString id_;
    BrowserModel& browser_;
    Perform perform_;
};
