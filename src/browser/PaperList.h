#pragma once

#include "files/ShelfFile.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

class BrowserModel;

// The shown papers as rows for the grid, newest first, each redrawn when its picture arrives: the
// pictures that arrive within one frame are redrawn together, once.
class PaperList final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { pathRole = Qt::UserRole };

    explicit PaperList(BrowserModel& browser, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The row of a paper, or an invalid index.
    QModelIndex indexOf(const QString& path) const;

private:
    BrowserModel& browser_;
    // What the model showed at the last change, so that painting never copies the list.
    QList<ShelfFile> files_;
    // The row of each path: every picture that arrives looks its paper up.
    QHash<QString, int> rows_;

    // The papers whose pictures arrived since the last frame, redrawn when it ends.
    QSet<QString> arrived_;
    QTimer frame_;

    void take(QList<ShelfFile> files);
    void redrawArrived();
};
