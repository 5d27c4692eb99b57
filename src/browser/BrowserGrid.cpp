/*
 * Shows the browser model's papers as a wrapping grid and turns mouse input into calls on that
 * model. Selection, renaming and drop highlight live in the model: the grid writes a click there
 * and reads the state back when it paints, drags or opens a name field. Signals from the model
 * drive the empty overlay and the name editor, while a resize recomputes the columns and centres
 * the overlay again.
 */
#include "browser/BrowserGrid.h"

#include "browser/BrowserModel.h"
#include "browser/FileTile.h"
#include "browser/IncomingDrop.h"
#include "browser/PaperList.h"
#include "cabinet/model/CabinetModel.h"
#include "draw/Symbol.h"
#include "files/Opener.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int emptySymbol = 28;

} // namespace

BrowserGrid::BrowserGrid(BrowserModel& browser, QWidget* parent)
    : QListView(parent)
    , browser_(browser)
    , papers_(new PaperList(browser, this))
    , tiles_(new FileTile(browser, this))
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // The model holds the selection; the view draws it from there.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(true);
    // The view itself takes no drops; those are handled by the IncomingDrop set up below on the
    // viewport.
    setDragDropMode(QAbstractItemView::DragOnly);
    setViewportMargins(0, 0, 0, 0);
    setSpacing(0);
    setModel(papers_);
    setItemDelegate(tiles_);

    // The folder is read when the drop arrives, not here, so a drop goes to whatever the browser
    // shows at that moment.
    drop_ = new IncomingDrop(*viewport(), BrowserModel::gridTarget, browser_,
                             [this](Incoming::Item item, bool copy) { browser_.receive(std::move(item), browser_.current(), copy); });

    empty_ = new QWidget(viewport());
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(empty_);
    column->setSpacing(6);
    emptyIcon_ = new QLabel(empty_);
    emptyIcon_->setAlignment(Qt::AlignCenter);
    emptyTitle_ = new QLabel(empty_);
    emptyTitle_->setObjectName(QStringLiteral("emptyTitle"));
    emptyTitle_->setAlignment(Qt::AlignCenter);
    QFont headline = emptyTitle_->font();
    headline.setBold(true);
    emptyTitle_->setFont(headline);
    auto* hint = new QLabel(tr("Drag papers here, or onto a binder in the tavelin."), empty_);
    hint->setObjectName(QStringLiteral("emptyHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* label : {emptyIcon_, emptyTitle_, hint})
        column->addWidget(label);

    connect(&browser_, &BrowserModel::filesChanged, this, &BrowserGrid::updateEmptyState);
    connect(&browser_, &BrowserModel::binderChanged, this, &BrowserGrid::updateEmptyState);
    connect(&browser_, &BrowserModel::currentChanged, this, &BrowserGrid::updateEmptyState);
    connect(&browser_, &BrowserModel::renamingChanged, this, &BrowserGrid::followRenaming);
    // The papers can change under an open name field, so a new list also looks up the row again.
    connect(&browser_, &BrowserModel::filesChanged, this, &BrowserGrid::followRenaming);
    connect(&browser_, &BrowserModel::dropHighlightChanged, viewport(), qOverload<>(&QWidget::update));
    updateEmptyState();
    updateGrid();
}

BrowserGrid::~BrowserGrid() = default;

QWidget& BrowserGrid::emptyState() const
{
    return *empty_;
}

// Each column but the last is followed by a gap, so adding one gap to the content lets a plain
// division count the columns. For a width of 500 the content is 476, 482 / 106 gives 4 columns,
// and (476 - 18) / 4 gives 114. A width of 220 has room for one column, which stops at 132 instead
// of 196; a very narrow view still gets one column of 100.
int BrowserGrid::columnWidth(int width)
{
    const int content = std::max(0, width - 2 * margin);
    const int columns = std::max(1, (content + columnGap) / (minColumn + columnGap));
    return std::clamp((content - (columns - 1) * columnGap) / columns, minColumn, maxColumn);
}

void BrowserGrid::updateGrid()
{
    const int column = columnWidth(viewport()->width());
    tiles_->setWidth(column);
    // The gaps are part of the grid cell, which is why the view's own spacing is 0.
    setGridSize(QSize(column + columnGap, FileTile::height(font()) + rowGap));
}

void BrowserGrid::updateEmptyState()
{
    const bool empty = browser_.files().isEmpty();
    empty_->setVisible(empty);
    if (!empty)
        return;
    const std::optional<Binder> binder = browser_.binder();
    const QIcon icon = Symbol::icon(binder ? Symbol::Name::folder : Symbol::Name::tray, QPalette::PlaceholderText);
    emptyIcon_->setPixmap(icon.pixmap(QSize(emptySymbol, emptySymbol), devicePixelRatioF()));
    emptyTitle_->setText(binder ? tr("Nothing in %1 yet").arg(binder->name) : tr("The Inbox is empty"));
    empty_->adjustSize();
    // No layout places the overlay in the viewport, so it is centred by hand, after adjustSize has
    // fitted it to the new title.
    empty_->move((viewport()->width() - empty_->width()) / 2, (viewport()->height() - empty_->height()) / 2);
}

// Keeps at most one name editor open, on the paper the model is renaming. The old editor is closed
// first, then the path is looked up in the list; a path without a row opens none.
void BrowserGrid::followRenaming()
{
    // A persistent index turns invalid when its row goes away, and then there is no editor left to
    // close.
    if (editing_.isValid())
        closePersistentEditor(editing_);
    editing_ = QPersistentModelIndex();
    const std::optional<QString> path = browser_.renaming();
    if (!path)
        return;
    const QModelIndex index = papers_->indexOf(*path);
    if (!index.isValid())
        return;
    scrollTo(index);
    editing_ = index;
    openPersistentEditor(index);
}

// Returns an empty string for the background, since an invalid index has no data. The mouse
// handlers rely on that to tell a tile from the space around it.
QString BrowserGrid::pathAt(const QPoint& point) const
{
    return indexAt(point).data(PaperList::pathRole).toString();
}

void BrowserGrid::mousePressEvent(QMouseEvent* event)
{
    const QString path = pathAt(event->position().toPoint());
    // The first click of a double click selects at once; the background clears.
    if (event->button() == Qt::LeftButton)
        browser_.setSelection(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    // Forgotten at every press, so a right click or a press on the background cannot start a drag
    // from an older point.
    pressedOnTile_.reset();
    if (event->button() == Qt::LeftButton && !path.isEmpty())
        pressedOnTile_ = event->position().toPoint();
    QListView::mousePressEvent(event);
}

void BrowserGrid::mouseMoveEvent(QMouseEvent* event)
{
    // The view starts drags only of what its own selection holds, and the selection is the
    // model's: the drag out starts here.
    if (pressedOnTile_ && event->buttons().testFlag(Qt::LeftButton)
        && (event->position().toPoint() - *pressedOnTile_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag, which runs its own event loop until the drop, so that later
        // moves of the same press do not start a second one.
        pressedOnTile_.reset();
        startDrag(dragActions);
        return;
    }
    QListView::mouseMoveEvent(event);
}

void BrowserGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QString path = pathAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || path.isEmpty())
        return;
    browser_.setSelection(path);
    Opener::open(path, browser_.cabinet().workspace());
}

void BrowserGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // This list is a copy, so the entry handed to the menu outlives a reload of the store while
    // the menu is open.
    const QList<ShelfFile> files = browser_.files();
    const QString path = index.data(PaperList::pathRole).toString();
    for (const ShelfFile& file : files) {
        if (file.path == path) {
            FileTile::menu(browser_, file, this)->exec(event->globalPos());
            return;
        }
    }
}

void BrowserGrid::resizeEvent(QResizeEvent* event)
{
    // A new width can change the number of columns and moves the centre of the overlay, so both
    // are worked out again.
    QListView::resizeEvent(event);
    updateGrid();
    updateEmptyState();
}

void BrowserGrid::changeEvent(QEvent* event)
{
    // The empty state's symbol takes the colours of light or dark anew.
    if (event->type() == QEvent::PaletteChange)
        updateEmptyState();
    QListView::changeEvent(event);
}

// Drags the model's selection, which the press on the tile has already set; with none there is
// nothing to drag.
void BrowserGrid::startDrag(Qt::DropActions /*supportedActions*/)
{
    const QString path = browser_.selection().value_or(QString());
    if (path.isEmpty())
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release.
    drag->setMimeData(dragData(path).release());
    const Thumbnails::Picture* picture = browser_.thumbnails().picture(path);
    // A thumbnail that is missing or empty leaves the drag with its default picture.
    if (picture && !picture->pixmap.isNull())
        drag->setPixmap(picture->pixmap.scaled(FileTile::pictureSize, FileTile::pictureSize, Qt::KeepAspectRatio));
    drag->exec(dragActions, Qt::CopyAction);
}

std::unique_ptr<QMimeData> BrowserGrid::dragData(const QString& path)
{
    return PaperDrag::data(path);
}

void BrowserGrid::paintEvent(QPaintEvent* event)
{
    // The shade goes down before the tiles so that they are drawn over it. The painter's block
    // ends before the base class opens its own painter on the same viewport.
    if (browser_.dropHighlight() == BrowserModel::gridTarget) {
        QPainter painter(viewport());
        QColor shade = palette().color(QPalette::Highlight);
        shade.setAlphaF(0.07f);
        painter.fillRect(viewport()->rect(), shade);
    }
    QListView::paintEvent(event);
}
