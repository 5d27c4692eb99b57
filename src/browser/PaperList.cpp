/*
 * Keeps a copy of the model's files and a hash from path to row, which take() replaces together. A
 * new file list resets the rows, while a change of selection or renaming only asks for a repaint.
 * Arriving pictures gather in a set until the timer fires.
 */
#include "browser/PaperList.h"

#include "browser/BrowserModel.h"

namespace {

constexpr int frameMs = 16;

} // namespace

PaperList::PaperList(BrowserModel& browser, QObject* parent)
    : QAbstractListModel(parent)
    , browser_(browser)
{
    take(browser.files());
    connect(&browser_, &BrowserModel::filesChanged, this, [this] {
        // Views must hear of the reset before the rows change, so take() stays between the two
        // calls.
        beginResetModel();
        take(browser_.files());
        endResetModel();
    });
    frame_.setSingleShot(true);
    frame_.setInterval(frameMs);
    connect(&frame_, &QTimer::timeout, this, &PaperList::redrawArrived);
    connect(&browser_.thumbnails(), &Thumbnails::pictureChanged, this, [this](const QString& path) {
        arrived_.insert(path);
        // A running timer is not started again, so a steady stream of pictures cannot put off the
        // redraw.
        if (!frame_.isActive())
            frame_.start();
    });
    // The selected and renaming looks are drawn from the model.
    auto repaintAll = [this] {
        // An empty list has no first or last row to name.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    };
    connect(&browser_, &BrowserModel::selectionChanged, this, repaintAll);
    connect(&browser_, &BrowserModel::renamingChanged, this, repaintAll);
}

int PaperList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(files_.size());
}

QVariant PaperList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= files_.size())
        return {};
    const ShelfFile& file = files_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return file.name;
    case pathRole:
        return file.path;
    default:
        return {};
    }
}

QModelIndex PaperList::indexOf(const QString& path) const
{
    const auto row = rows_.constFind(path);
    return row == rows_.constEnd() ? QModelIndex() : index(*row);
}

void PaperList::redrawArrived()
{
    for (const QString& path : std::as_const(arrived_)) {
        const QModelIndex index = indexOf(path);
        // The paper may have left the list between its picture's arrival and this redraw.
        if (index.isValid())
            Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
    }
    arrived_.clear();
}

void PaperList::take(QList<ShelfFile> files)
{
    files_ = std::move(files);
    rows_.clear();
    rows_.reserve(files_.size());
    for (int row = 0; row < files_.size(); ++row)
        rows_.insert(files_.at(row).path, row);
}
