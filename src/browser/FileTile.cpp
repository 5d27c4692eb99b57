/*
 * Draws the grid's papers from live state: paint() takes the path and the name from the index, but
 * asks the browser model what is selected or being renamed, so a repaint is enough to change a
 * tile's look. The tile height, the name area and the rename field are built on the same insets,
 * which keeps the field where the name was drawn. Painting also drives loading, since a tile
 * without a picture asks for it and shows the placeholder until then. Name layouts and icon
 * shadows are cached as painting needs them.
 */
#include "browser/FileTile.h"

#include "browser/BrowserModel.h"
#include "browser/FocusedField.h"
#include "browser/PaperList.h"
#include "cabinet/model/CabinetModel.h"
#include "files/Opener.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "platform/desktop/Workspace.h"

#include <QMenu>
#include <QPainter>

namespace {

constexpr int nameGap = 6;
constexpr int namePadX = 4;
constexpr int namePadY = 1;
// Laid-out names kept at most; a folder of more starts again.
constexpr qsizetype maxNames = 4096;
// Used both to measure and to draw the name; if the two differed, the highlight would no longer
// lie around the drawn lines.
constexpr int nameFlags = Qt::TextWrapAnywhere | Qt::AlignHCenter | Qt::AlignTop;

// The tall rectangle leaves room for any number of lines, so the height that comes back tells how
// many the text needs. The width is checked too, because a single character wider than the column
// cannot be wrapped.
bool fitsTwoLines(const QString& text, const QFontMetrics& metrics, int width)
{
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWrapAnywhere | Qt::AlignHCenter, text);
    return bounds.height() <= 2 * metrics.lineSpacing() && bounds.width() <= width;
}

// The picture scaled to fit the box, its aspect kept, centred.
QRect fitted(const QSize& size, const QRect& box)
{
    // Scales up as well as down: in a box of 100 by 100, a picture of 200 by 50 becomes 100 by 25,
    // and one of 20 by 10 becomes 100 by 50.
    const QSize scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
    QRect rect(QPoint(), scaled);
    rect.moveCenter(box.center());
    return rect;
}

// A folder of nullopt files the paper in the Inbox.
void filePaperInto(BrowserModel& browser, const QString& path, const std::optional<QString>& folder)
{
    // Moving from the menu never copies.
    browser.receive(Incoming::Files{.paths = {path}, .scratch = {}}, folder, false);
}

} // namespace

FileTile::FileTile(BrowserModel& browser, QObject* parent)
    : QStyledItemDelegate(parent)
    , browser_(browser)
{
}

QFont FileTile::nameFont(const QFont& base)
{
    // Only the size is replaced, so the tile's height depends on the base font's family and style
    // but not on its size.
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

int FileTile::height(const QFont& base)
{
    const QFontMetrics metrics(nameFont(base));
    // With a line spacing of 14, everything but the picture takes 6 + 6 + 28 + 2 + 6 = 48.
    // nameRect() adds up the same parts, so a change here belongs there too.
    return inset + pictureSize + nameGap + 2 * metrics.lineSpacing() + 2 * namePadY + inset;
}

QRect FileTile::nameRect(const QRect& tile, const QFont& base)
{
    const QFontMetrics metrics(nameFont(base));
    // Two lines high even for a short name, so all pictures and names in a row line up.
    return QRect(tile.left() + inset, tile.top() + inset + pictureSize + nameGap, tile.width() - 2 * inset,
                 2 * metrics.lineSpacing() + 2 * namePadY);
}

QSize FileTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    return {width_, height(option.font)};
}

QString FileTile::twoLines(const QString& name, const QFontMetrics& metrics, int width)
{
    if (fitsTwoLines(name, metrics, width))
        return name;
    // The most characters kept from each end that still fit around the ellipsis.
    int low = 0;
    // Each end gets at most half the name, so the two ends never overlap.
    int high = int(name.size()) / 2;
    while (low < high) {
        // Rounded up so that the range shrinks at each step: with low 3 and high 4, rounding down
        // would try 3 again for ever. For a name of 9 characters where 3 from each end fit, the
        // search tries 2, 3 and 4, then stops at 3.
        const int keep = (low + high + 1) / 2;
        const QString candidate = name.left(keep) + QChar(0x2026) + name.right(keep);
        if (fitsTwoLines(candidate, metrics, width))
            low = keep;
        else
            high = keep - 1;
    }
    // When not even one character from each end fits, low is still 0 and the ellipsis stands
    // alone.
    return name.left(low) + QChar(0x2026) + name.right(low);
}

void FileTile::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString path = index.data(PaperList::pathRole).toString();
    const bool selected = browser_.selection() == path;
    const bool renaming = browser_.renaming() == path;
    const QRect tile = option.rect;
    const QPalette& palette = option.palette;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QColor shade = palette.color(QPalette::WindowText);
        shade.setAlphaF(0.08f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawRoundedRect(QRectF(tile), 8, 8);
    }

    const QRect box(tile.left() + (tile.width() - pictureSize) / 2, tile.top() + inset, pictureSize, pictureSize);
    // Null means that nothing is known of the path yet. The pointer is not read again after
    // load(), so this pass draws the placeholder even if an entry is added at once.
    const Thumbnails::Picture* picture = browser_.thumbnails().picture(path);
    if (!picture)
        browser_.thumbnails().load(path); // painted means in view: only visible tiles ask
    const bool made = picture && !picture->pixmap.isNull();
    const QPixmap pixmap = made ? picture->pixmap : browser_.thumbnails().placeholder();
    const QRect target = fitted(pixmap.deviceIndependentSize().toSize(), box);
    if (!target.isEmpty() && !pixmap.isNull()) {
        // The ready shadow belongs to the loaded picture, so the placeholder gets its own from
        // shadowOf(). The pad is in the shadow image's pixels: 12 at 2 pixels per point lets the
        // shadow reach 6 points beyond the picture on each side.
        const TileShadow& shadow = made && !picture->shadow.image.isNull() ? picture->shadow : shadowOf(pixmap);
        // The shadow falls 1 point down.
        const double padPoints = shadow.pad / shadow.pixelsPerPoint;
        painter->drawImage(QRectF(target).adjusted(-padPoints, -padPoints, padPoints, padPoints).translated(0, 1), shadow.image);
    }
    painter->drawPixmap(target, pixmap);

    // The open field takes the name's place, so no text is drawn beneath it.
    if (!renaming) {
        const QFont font = nameFont(option.font);
        // The reference points into names_ and holds only until the next nameLayout() call, which
        // may insert an entry or clear them all.
        const NameLayout& name = nameLayout(index.data(Qt::DisplayRole).toString(), option.font,
                                                nameRect(QRect(QPoint(), tile.size()), option.font));
        const QRect textRect = name.bounds.translated(tile.topLeft());
        const QString& text = name.text;
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.color(QPalette::Highlight));
            painter->drawRoundedRect(QRectF(textRect.adjusted(-namePadX, -namePadY, namePadX, namePadY)), 4, 4);
        }
        painter->setFont(font);
        painter->setPen(selected ? QColor(Qt::white) : palette.color(QPalette::WindowText));
        painter->drawText(textRect, nameFlags, text);
    }
    painter->restore();
}

// The key leaves out the area's height and position, because these follow from the font and the
// fixed insets.
const FileTile::NameLayout& FileTile::nameLayout(const QString& name, const QFont& base, const QRect& area) const
{
    // The area is taken in a tile at the origin: the layout is the same for every tile of the grid.
    const QString key = name + u'\n' + QString::number(area.width()) + u'\n' + base.key();
    if (const auto known = names_.constFind(key); known != names_.constEnd())
        return *known;
    // The whole cache is dropped at once: with 4096 names kept, the next new one empties it and
    // names in view are laid out again as they are painted.
    if (names_.size() >= maxNames)
        names_.clear();
    const QFontMetrics metrics(nameFont(base));
    // The padding on both sides is taken off first: a tile 100 wide has a name area of 88 and
    // leaves 80 for the text.
    const QString text = twoLines(name, metrics, area.width() - 2 * namePadX);
    const QRect inner = QRect(QPoint(), area.size()).adjusted(namePadX, namePadY, -namePadX, -namePadY);
    return *names_.insert(key, NameLayout{text, metrics.boundingRect(inner, nameFlags, text).translated(area.topLeft())});
}

const TileShadow& FileTile::shadowOf(const QPixmap& pixmap) const
{
    // Copies of one pixmap share its cache key, so tiles showing the same icon share one shadow.
    const auto known = iconShadows_.constFind(pixmap.cacheKey());
    if (known != iconShadows_.constEnd())
        return *known;
    return *iconShadows_.insert(pixmap.cacheKey(), TileShadow::of(pixmap.toImage(), pictureSize));
}

QWidget* FileTile::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    // Typed text goes straight to the model, which is why setEditorData() and setModelData() have
    // nothing to do. The callbacks hold the model rather than this delegate.
    BrowserModel* browser = &browser_;
    return new FocusedField(browser_.renameText(), tr("Name"),
                            {.write = [browser](const QString& text) { browser->setRenameText(text); },
                             .commit = [browser] { browser->commitRename(); },
                             .cancel = [browser] { browser->cancelEditing(); }},
                            parent);
}

void FileTile::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    const QRect area = nameRect(option.rect, option.font);
    const QSize hint = editor->sizeHint();
    // The field holds a single line, so it takes its own height instead of the two lines of the
    // name area.
    editor->setGeometry(QRect(area.left(), area.top(), area.width(), hint.height()));
}

std::unique_ptr<QMenu> FileTile::menu(BrowserModel& browser, const ShelfFile& file, QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    CabinetModel& cabinet = browser.cabinet();
    // Copied into the actions, since they run after the file passed in may be gone. The model and
    // the cabinet are held by reference and must outlive the menu.
    const QString path = file.path;
    menu->addAction(tr("Open"), [&cabinet, path] { Opener::open(path, cabinet.workspace()); });
    menu->addAction(tr("Preview"), [&browser, path] {
        browser.setSelection(path);
        browser.cabinet().quickLook().toggle(path);
    });
    menu->addAction(tr("Show in File Manager"), [&cabinet, path] { cabinet.workspace().reveal(path); });
    menu->addSeparator();
    menu->addAction(tr("Rename…"), [&browser, path] { browser.beginRename(path); });
    QMenu* moveTo = menu->addMenu(tr("Move to"));
    // The place the paper is already in is not offered: the Inbox is listed only while a binder is
    // shown, and the shown binder is skipped below.
    const std::optional<Binder> current = browser.binder();
    if (current)
        moveTo->addAction(tr("Inbox"), [&browser, path] { filePaperInto(browser, path, std::nullopt); });
    for (const Binder& binder : cabinet.shelf().binders()) {
        if (current && current->path == binder.path)
            continue;
        const QString folder = binder.path;
        moveTo->addAction(binder.name, [&browser, path, folder] { filePaperInto(browser, path, folder); });
    }
    menu->addSeparator();
    menu->addAction(tr("Move to Trash"), [&browser, path] { browser.trash(path); });
    return menu;
}
