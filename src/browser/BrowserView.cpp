/*
 * Lays out the header, the tab row, the grid and the footer, and keeps all but the grid in step
 * with the model and the store. Clicks, menu entries, drops and typed text go to the model as
 * calls; its signals come back to the update methods, which read the state afresh instead of
 * taking it from the signal. The header's name field and the tabs are widgets made on demand, so
 * an update may replace them, while the other widgets stay for the view's lifetime.
 */
#include "browser/BrowserView.h"

#include "browser/BinderTab.h"
#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/FocusedField.h"
#include "browser/IncomingDrop.h"
#include "browser/TabScroll.h"
#include "cabinet/model/CabinetModel.h"
#include "draw/PaintedPixmap.h"
#include "draw/Symbol.h"
#include "files/ShelfStore.h"
#include "platform/desktop/Workspace.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int headerHeight = 30;
constexpr int markerBox = 16;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton* iconButton(Symbol::Name symbol, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(Symbol::icon(symbol));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // A click leaves the keyboard where it was, so the grid's keys go on working after a button is
    // used.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPixmap binderMarker(const QColor& tint, qreal scale)
{
    return paintedPixmap(QSizeF(markerBox, markerBox), scale, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        // The bar is centred: (16 - 6) / 2 puts its left edge at 5 and its right at 11, over the
        // full height of the box.
        painter.drawRoundedRect(QRectF((markerBox - 6) / 2.0, 0, 6, 16), 2, 2);
    });
}

} // namespace

// The parts are built before anything is connected or updated, since the update methods use the
// labels, buttons and layouts that the make methods store.
BrowserView::BrowserView(BrowserModel& browser, QWidget* parent)
    : QWidget(parent)
    , browser_(browser)
{
    setMinimumSize(380, 340);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());
    stack->addWidget(makeTabRow());
    stack->addWidget(divider(this));
    grid_ = new BrowserGrid(browser_, this);
    stack->addWidget(grid_, 1);
    stack->addWidget(divider(this));
    stack->addWidget(makeFooter());

    ShelfStore& store = browser_.cabinet().shelf();
    for (auto signal : {&BrowserModel::binderChanged, &BrowserModel::filesChanged, &BrowserModel::currentChanged})
        connect(&browser_, signal, this, &BrowserView::updateHeader);
    // binderChanged tells only of the shown binder, but the new-binder button depends on how many
    // binders there are, so the header listens to the store as well.
    connect(&store, &ShelfStore::bindersChanged, this, &BrowserView::updateHeader);
    connect(&browser_, &BrowserModel::addingBinderChanged, this, &BrowserView::updateHeaderField);
    connect(&browser_, &BrowserModel::renamingBinderChanged, this, &BrowserView::updateHeaderField);
    connect(&store, &ShelfStore::bindersChanged, this, &BrowserView::updateTabs);
    connect(&store, &ShelfStore::filesChanged, this, &BrowserView::updateTabs);
    connect(&browser_, &BrowserModel::currentChanged, this, &BrowserView::updateTabs);
    connect(&browser_, &BrowserModel::currentChanged, this, &BrowserView::revealSelectedTab);
    connect(&browser_, &BrowserModel::dropHighlightChanged, this, &BrowserView::updateTabs);
    connect(&browser_, &BrowserModel::statusChanged, this, &BrowserView::updateFooter);
    // The signals tell only of later changes, so the present state is filled in once by hand.
    updateHeader();
    updateHeaderField();
    updateTabs();
    updateFooter();
}

BrowserView::~BrowserView() = default;

QString BrowserView::countText(qsizetype count)
{
    return count == 1 ? tr("1 paper") : tr("%1 papers").arg(count);
}

QWidget* BrowserView::makeHeader()
{
    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    headerRow_ = new QHBoxLayout(header);
    // The window manager's title bar holds the window buttons, so no room is kept for them here.
    headerRow_->setContentsMargins(12, 0, 12, 0);
    headerRow_->setSpacing(8);

    marker_ = new QLabel(header);
    marker_->setObjectName(QStringLiteral("marker"));
    marker_->setFixedSize(markerBox, markerBox);
    name_ = new QLabel(header);
    name_->setObjectName(QStringLiteral("binderName"));
    QFont semibold = name_->font();
    semibold.setPixelSize(13);
    semibold.setWeight(QFont::DemiBold);
    name_->setFont(semibold);
    // A plain label has no double-click signal; eventFilter picks the event up and opens the name
    // field.
    name_->installEventFilter(this);
    count_ = new QLabel(header);
    count_->setObjectName(QStringLiteral("paperCount"));
    QFont small = count_->font();
    small.setPixelSize(12);
    count_->setFont(small);
    count_->setForegroundRole(QPalette::PlaceholderText);

    newBinder_ = iconButton(Symbol::Name::folderPlus, tr("New binder"), header);
    newBinder_->setObjectName(QStringLiteral("newBinder"));
    connect(newBinder_, &QToolButton::clicked, &browser_, &BrowserModel::beginAddingBinder);
    reveal_ = iconButton(Symbol::Name::folder, tr("Show in File Manager"), header);
    reveal_->setObjectName(QStringLiteral("showInFileManager"));
    connect(reveal_, &QToolButton::clicked, this, &BrowserView::showInFileManager);
    binderButton_ = iconButton(Symbol::Name::ellipsisCircle, tr("Binder"), header);
    binderButton_->setObjectName(QStringLiteral("binderMenu"));
    binderButton_->setPopupMode(QToolButton::InstantPopup);
    binderButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(binderButton_);
    binderButton_->setMenu(menu);
    // The menu is filled each time it is about to open, so its entries and the checked colour
    // match the binder shown at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillBinderMenu(*menu); });

    headerRow_->addWidget(marker_);
    headerRow_->addWidget(name_);
    headerRow_->addWidget(count_);
    headerRow_->addStretch(1);
    headerRow_->addWidget(newBinder_);
    headerRow_->addWidget(reveal_);
    headerRow_->addWidget(binderButton_);
    return header;
}

QWidget* BrowserView::makeTabRow()
{
    tabScroll_ = new TabScroll(this);
    tabScroll_->setObjectName(QStringLiteral("tabRow"));
    auto* row = new QWidget(tabScroll_);
    tabRow_ = new QHBoxLayout(row);
    tabRow_->setContentsMargins(12, 8, 12, 8);
    tabRow_->setSpacing(6);
    // The stretch stays last and pushes the tabs to the left; updateTabs inserts them in front of
    // it.
    tabRow_->addStretch(1);
    tabScroll_->setWidget(row);
    tabScroll_->follow(*row);
    // A throwaway tab is measured so the height is known before there are any tabs; the 16 are the
    // row's top and bottom margins of 8 each.
    tabScroll_->setFixedHeight(BinderTab().sizeHint().height() + 16);
    return tabScroll_;
}

QWidget* BrowserView::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 8, 12, 8);
    footer_ = new QLabel(footer);
    footer_->setObjectName(QStringLiteral("status"));
    footer_->setTextFormat(Qt::PlainText); // shown verbatim
    footer_->setWordWrap(true);
    footer_->setForegroundRole(QPalette::PlaceholderText);
    QFont small = footer_->font();
    small.setPixelSize(11);
    footer_->setFont(small);
    // At most two lines; a longer sentence is cut at the end of the second.
    footer_->setMaximumHeight(2 * QFontMetrics(small).lineSpacing());
    footer_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text's own width is ignored, so a long status wraps within the window instead of
    // widening it.
    footer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(footer_, 1);
    return footer;
}

// Without a binder, be it the Inbox or a folder that is no longer one, the header shows the tray
// and the Inbox name and hides the binder menu.
void BrowserView::updateHeader()
{
    const std::optional<Binder> binder = browser_.binder();
    if (binder) {
        marker_->setPixmap(binderMarker(binder->tint(), devicePixelRatioF()));
    } else {
        marker_->setPixmap(Symbol::icon(Symbol::Name::tray, QPalette::PlaceholderText).pixmap(QSize(markerBox, markerBox), devicePixelRatioF()));
    }
    name_->setText(binder ? binder->name : tr("Inbox"));
    count_->setText(countText(browser_.files().size()));
    // The top shelf holds eight binders.
    newBinder_->setVisible(browser_.cabinet().shelf().binders().size() < Binder::shelfLimit);
    binderButton_->setVisible(binder.has_value());
}

// Replaces the name field instead of reusing it, because the text, placeholder and callbacks
// differ between a new binder and a rename. The field starts with the model's text, so the model
// must hold that text before it signals that editing began.
void BrowserView::updateHeaderField()
{
    if (headerField_) {
        headerField_->hide();
        // Deletion waits for the event loop because this may run inside the field's own callback:
        // a commit closes the field in the model, whose signal leads here. Hiding it at once keeps
        // it from showing beside its successor.
        headerField_->deleteLater();
        headerField_ = nullptr;
    }
    BrowserModel* browser = &browser_;
    // Adding is asked first, so it wins should both flags be set; one field at most is shown.
    if (browser_.addingBinder()) {
        headerField_ = new FocusedField(browser_.newBinderName(), tr("New binder name"),
                                        {.write = [browser](const QString& text) { browser->setNewBinderName(text); },
                                         .commit = [browser] { browser->commitNewBinder(); },
                                         .cancel = [browser] { browser->cancelEditing(); }},
                                        name_->parentWidget());
    } else if (browser_.renamingBinder()) {
        headerField_ = new FocusedField(browser_.binderNameText(), tr("Binder name"),
                                        {.write = [browser](const QString& text) { browser->setBinderNameText(text); },
                                         .commit = [browser] { browser->commitBinderRename(); },
                                         .cancel = [browser] { browser->cancelEditing(); }},
                                        name_->parentWidget());
    }
    name_->setVisible(!headerField_);
    if (headerField_) {
        headerField_->setObjectName(QStringLiteral("headerField"));
        headerField_->setFixedWidth(170);
        // With the marker at 0 and the name at 1, the field goes in at 2, ahead of the paper
        // count, and takes the place of the hidden name.
        headerRow_->insertWidget(headerRow_->indexOf(name_) + 1, headerField_);
        headerField_->show();
    }
}

// Works in two steps: it lists what the tabs should be, Inbox first and then the binders in the
// store's order, and remakes the widgets only if that list of ids differs. The looks are then set
// on whatever tabs there are, so a new count, colour, selection or drop highlight needs no new
// widgets.
void BrowserView::updateTabs()
{
    struct Entry {
        QString id;
        std::optional<QString> folder;
        BinderTab::Look look;
    };
    const ShelfStore& store = browser_.cabinet().shelf();
    const std::optional<Binder> shown = browser_.binder();
    QList<Entry> entries;
    // The Inbox tab is selected whenever no binder is shown, which includes a current folder that
    // has stopped being a binder.
    entries.append({BrowserModel::inboxTarget, std::nullopt,
                    {tr("Inbox"), int(store.files().size()), std::nullopt, !shown,
                     browser_.dropHighlight() == BrowserModel::inboxTarget}});
    for (const Binder& binder : store.binders()) {
        entries.append({binder.path, binder.path,
                        {binder.name, int(binder.files.size()), binder.tint(), shown && shown->path == binder.path,
                         browser_.dropHighlight() == binder.path}});
    }

    // Tabs are remade only when the binders themselves change, never under a drag's own event.
    bool same = entries.size() == tabs_.size();
    // Ids are compared place by place, so a new order counts as a change too. With the Inbox and
    // two binders there are three entries: a paper added to one keeps the three tabs, a third
    // binder makes it 4 against 3, and a renamed folder changes its path and so its id.
    for (qsizetype i = 0; same && i < entries.size(); ++i)
        same = tabs_.at(i)->property("dropId").toString() == entries.at(i).id;
    if (!same) {
        for (BinderTab* tab : std::as_const(tabs_)) {
            tab->hide();
            // A tab's own click or drop may have led here and still be running, so the tab must
            // outlive this call; hidden, it takes no room in the row meanwhile.
            tab->deleteLater();
        }
        tabs_.clear();
        for (const Entry& entry : std::as_const(entries)) {
            auto* tab = new BinderTab(tabRow_->parentWidget());
            tab->setProperty("dropId", entry.id);
            // The lambdas below keep their own copy of the folder, because the entries are gone
            // when this method returns.
            const std::optional<QString> folder = entry.folder;
            connect(tab, &BinderTab::clicked, &browser_, [this, folder] { browser_.open(folder); });
            new IncomingDrop(*tab, entry.id, browser_, [this, folder](Incoming::Item item, bool copy) {
                // The returned task is dropped on purpose: the filing goes on without it, and its
                // outcome shows up in the status.
                browser_.receive(std::move(item), folder, copy);
            });
            // The index counts only the new tabs, so they line up from 0, ahead of the stretch and
            // of old tabs still waiting for deletion.
            tabRow_->insertWidget(int(tabs_.size()), tab);
            tabScroll_->follow(*tab);
            tabs_.append(tab);
        }
    }
    // The two lists have equal length here, either because they matched or because the tabs were
    // just remade from the entries.
    for (qsizetype i = 0; i < entries.size(); ++i)
        tabs_.at(i)->setLook(entries.at(i).look);
    if (!same)
        revealSelectedTab();
}

void BrowserView::revealSelectedTab()
{
    // Once the row has laid out its tabs.
    QMetaObject::invokeMethod(this, [this] {
        // The tabs are read when the queued call runs, not when it is queued, so tabs remade in
        // between are the ones searched. If the view is destroyed first, the call is dropped.
        for (BinderTab* tab : std::as_const(tabs_)) {
            if (tab->look().selected)
                tabScroll_->reveal(*tab);
        }
    }, Qt::QueuedConnection);
}

void BrowserView::updateFooter()
{
    // The hint stands in only when there is no status at all; a status with empty text would leave
    // the footer blank.
    footer_->setText(browser_.status().value_or(tr("Drag papers in or out, or onto a tab to file them. Hold Ctrl to copy.")));
}

void BrowserView::showInFileManager()
{
    const std::optional<Binder> binder = browser_.binder();
    // For the Inbox this is the store's own folder.
    const QString folder = binder ? binder->path : browser_.cabinet().shelf().folder();
    browser_.cabinet().workspace().open(QUrl::fromLocalFile(folder));
}

// The list is a copy, but its pointers are good only until updateTabs next remakes the tabs.
QList<BinderTab*> BrowserView::tabs() const
{
    return tabs_;
}

void BrowserView::fillBinderMenu(QMenu& menu) const
{
    menu.clear();
    // Clearing a menu removes the colour submenu's entry but not the submenu, which remains a
    // child; without this line each opening would leave another one behind.
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    const std::optional<Binder> binder = browser_.binder();
    if (!binder)
        return;
    BrowserModel* browser = &browser_;
    menu.addAction(tr("Rename Binder…"), browser, &BrowserModel::beginRenamingBinder);
    QMenu* colours = menu.addMenu(tr("Colour"));
    for (int index = 0; index < int(Binder::paletteNames.size()); ++index) {
        // The position in the palette is the value setColor takes, and it is captured by value so
        // each entry keeps its own.
        QAction* entry = colours->addAction(tr(Binder::paletteNames.at(index)), [browser, index] { browser->setColor(index); });
        entry->setCheckable(true);
        // A colour read from outside 0 to 7 checks nothing.
        entry->setChecked(binder->color == index);
    }
    menu.addSeparator();
    menu.addAction(tr("Remove Binder"), browser, &BrowserModel::removeBinder);
}

void BrowserView::changeEvent(QEvent* event)
{
    // The drawn symbols take the colours of light or dark anew.
    if (event->type() == QEvent::PaletteChange)
        updateHeader();
    QWidget::changeEvent(event);
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is used up here; the label's other events pass through untouched.
    if (watched == name_ && event->type() == QEvent::MouseButtonDblClick) {
        browser_.beginRenamingBinder(); // nothing in the Inbox
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
