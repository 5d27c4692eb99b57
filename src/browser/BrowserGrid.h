#pragma once

#include "files/PaperDrag.h"

#include <QListView>

#include <memory>
#include <optional>

class BrowserModel;
class FileTile;
class IncomingDrop;
class PaperList;
class QLabel;
class QMimeData;

// The browser's grid of paper tiles: columns 100 to 132 wide, painted lazily by the view; a click
// selects, a double click opens, a click on the background clears the selection; a tile dragged
// out offers a copy of the real file; drops land in the shown folder. While it is empty an
// overlay says so, taking neither clicks nor drops.
class BrowserGrid final : public QListView {
    Q_OBJECT

public:
    static constexpr int minColumn = 100;
    static constexpr int maxColumn = 132;
    static constexpr int columnGap = 6;
    static constexpr int rowGap = 10;
    static constexpr int margin = 12;

    explicit BrowserGrid(BrowserModel& browser, QWidget* parent = nullptr);
    ~BrowserGrid() override;

    PaperList& papers() const { return *papers_; }
    IncomingDrop& drop() const { return *drop_; }
    QWidget& emptyState() const;

    // What a tile dragged out offers: the paper's own file, to be copied and never moved.
    static constexpr Qt::DropActions dragActions = PaperDrag::actions;
    static std::unique_ptr<QMimeData> dragData(const QString& path);

    // The column width for a width of content: as many columns of at least 100 as fit, each
    // stretched up to 132.
    static int columnWidth(int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followRenaming();
    void updateEmptyState();
    void updateGrid();
    QString pathAt(const QPoint& point) const;

    BrowserModel& browser_;
    PaperList* papers_;
    FileTile* tiles_;
    IncomingDrop* drop_;
    QWidget* empty_;
    QLabel* emptyIcon_;
    QLabel* emptyTitle_;
    QPersistentModelIndex editing_;
    // Where the button went down on a tile: the start of a drag out.
    std::optional<QPoint> pressedOnTile_;
};
