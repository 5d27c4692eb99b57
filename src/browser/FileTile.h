#pragma once

#include "browser/Thumbnails.h"
#include "files/ShelfFile.h"

#include <QHash>
#include <QStyledItemDelegate>

#include <memory>

class BrowserModel;
class QMenu;

// How one paper looks in the browser's grid: its picture (asked for when the tile is first
// painted, that is once it is in view), its name in at most two lines shortened in the middle,
// or its name field while it is renamed, and the selected look. The looks follow the model.
class FileTile final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The picture's box and the insets around the tile's content.
    static constexpr int pictureSize = Thumbnails::tilePoints;
    static constexpr int inset = 6;

    explicit FileTile(BrowserModel& browser, QObject* parent = nullptr);

    // The column width the grid gives every tile.
    void setWidth(int width) { width_ = width; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The rename field, bound to the model's text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* /*editor*/, const QModelIndex& /*index*/) const override {}
    void setModelData(QWidget* /*editor*/, QAbstractItemModel* /*model*/, const QModelIndex& /*index*/) const override {}

    // The tile's context menu: Open, Preview, Show in File Manager, Rename…, Move to, Move to Trash.
    static std::unique_ptr<QMenu> menu(BrowserModel& browser, const ShelfFile& file, QWidget* parent = nullptr);

    // The text drawn for a name: itself when it fits in two lines of width, else shortened in
    // the middle, keeping its beginning and its end.
    static QString twoLines(const QString& name, const QFontMetrics& metrics, int width);

    static QFont nameFont(const QFont& base);
    // The tile's height for a font.
    static int height(const QFont& base);

protected:
    // The field handles its own keys and focus; the view must not close it behind the model's back.
    bool eventFilter(QObject* /*object*/, QEvent* /*event*/) override { return false; }

private:
    // A name as drawn: its text, shortened to two lines, and where it lies in the name's area.
    struct NameLayout {
        QString text;
        QRect bounds;
    };

    static QRect nameRect(const QRect& tile, const QFont& base);
    // Laid out once for each name, width and font: painting a row of tiles lays out no text.
    const NameLayout& nameLayout(const QString& name, const QFont& base, const QRect& area) const;
    // The shadow of a picture that came without one, an icon: made once for each.
    const TileShadow& shadowOf(const QPixmap& pixmap) const;

    BrowserModel& browser_;
    int width_ = 100;
    mutable QHash<QString, NameLayout> names_;
    mutable QHash<qint64, TileShadow> iconShadows_;
};
