/*
 * Builds a settings form section by section and keeps it in step with the models behind it. The
 * constructor creates the rows, connects the signals and ends with refresh(), which rereads the
 * settings, the login item, the locker and the updater. A user's choice goes straight to its model
 * or to a callback in the fields, and what is shown then comes back through a change signal or an
 * explicit refresh. refresh() uses the section widgets without checking them, so the sections have
 * to be built first.
 */
#include "windows/SettingsView.h"

#include "locker/Locker.h"
#include "locker/LockerWindowStyle.h"
#include "paths/Paths.h"
#include "platform/desktop/Workspace.h"
#include "release/LoginItem.h"
#include "settings/Prefs.h"
#include "windows/SegmentedPicker.h"
#include "windows/Swatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int captionSize = 11;
constexpr int swatchSpacing = 10;
constexpr int spinnerSide = 16;

// Calling an empty std::function throws, so an action left unset in the fields does nothing
// instead.
void run(const std::function<void()>& action)
{
    if (action)
        action();
}

QLabel* text(const QString& content, QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    // Paths, the contact address and the login note pass through here; as plain text, characters
    // such as < and & are shown as they stand and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(content);
    return label;
}

// Small secondary text under a group of rows.
QLabel* caption(const QString& content)
{
    QLabel* label = text(content);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(captionSize);
    label->setFont(font);
    LockerWindowStyle::makeSecondary(label);
    return label;
}

// A row with its label at the leading edge and its value at the trailing edge.
QWidget* labelled(const QString& label, QWidget* value)
{
    // The row starts without a parent and gets one when it is added to the layout of a section's
    // box.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text(label, row));
    layout->addStretch(1);
    value->setParent(row);
    layout->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

QPushButton* button(const QString& title, std::function<void()> action)
{
    auto* result = new QPushButton(title);
    // The button is also the connection's context object, so the action lives as long as the
    // button. The lambda takes no argument and so drops the checked flag that clicked carries.
    QObject::connect(result, &QPushButton::clicked, result, [action = std::move(action)] { run(action); });
    return result;
}

QGroupBox* section(const QString& header, std::initializer_list<QWidget*> rows)
{
    auto* box = new QGroupBox(header);
    // The layout is installed on the box, so adding a row also makes the box its parent and owner.
    auto* layout = new QVBoxLayout(box);
    for (QWidget* row : rows)
        layout->addWidget(row);
    return box;
}

QWidget* swatchRow(const QList<Swatch*>& swatches)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(swatchSpacing);
    for (Swatch* swatch : swatches)
        layout->addWidget(swatch, 0, Qt::AlignVCenter);
    return row;
}

// Titles in the order of allCases<E>(). The pickers and the plant list cast a position in this
// list to the enum and back, so an enum used this way has to number its cases 0, 1, 2 and so on in
// the same order.
template <typename E>
QStringList titles()
{
    QStringList result;
    for (const E value : allCases<E>())
        result.append(title(value));
    return result;
}

} // namespace

SettingsView::SettingsView(Prefs& prefs, Locker& locker, LoginItem& loginItem, Fields fields, QWidget* parent)
    : QWidget(parent)
    , prefs_(prefs)
    , locker_(locker)
    , loginItem_(loginItem)
    , fields_(std::move(fields))
{
    setWindowTitle(QStringLiteral("Tavelin Settings"));
    // With a parent the view is an ordinary child, and these flags would turn it into a separate
    // window. A top-level view gets a title and a close button, without minimise or maximise.
    if (isWindow())
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedWidth(contentWidth);
    // The window has no frame to measure before it is shown, so showEvent() fits the height again.
    fitScreen();
    // Closes as a dialog does.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);

    auto* content = new QWidget;
    form_ = new QVBoxLayout(content);
    // A braced list is evaluated from left to right, so the sections are created and stacked in
    // the order written. The widgets that refresh() touches all exist once the first box is added.
    for (QGroupBox* box : {look(), inside(), desktop(), lockerSection(), updatesSection(), help(), footer()})
        form_->addWidget(box);
    form_->addStretch(1);

    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport, so long captions wrap and grow taller. With
    // the horizontal bar off, anything wider could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // One loop serves these signals, so they need the same member function type. The swatches are
    // not part of refresh(); each repaints through its own connection, made in look() or inside().
    for (auto changed : {&Prefs::finishChanged, &Prefs::sizeChanged, &Prefs::lightingChanged, &Prefs::lampChanged,
                         &Prefs::plantChanged, &Prefs::lockerIdleMinutesChanged})
        connect(&prefs_, changed, this, &SettingsView::refresh);
    connect(&locker_, &Locker::stateChanged, this, &SettingsView::refresh);
    connect(&loginItem_, &LoginItem::isOnChanged, this, &SettingsView::refresh);
    connect(&loginItem_, &LoginItem::noteChanged, this, &SettingsView::refresh);
    refresh();
}

QString SettingsView::idleText(int minutes)
{
    if (minutes == 1)
        return QStringLiteral("a minute");
    return QString::number(minutes) + QStringLiteral(" minutes");
}

QString SettingsView::lockerCaption(int minutes)
{
    // The wording has to fit in the middle of the sentence: 1 gives "after a minute without" and
    // 15 gives "after 15 minutes without".
    return QStringLiteral("Opens with your password. It locks itself when the doors close, after ") + idleText(minutes)
        + QStringLiteral(" without the keyboard or mouse, when your computer sleeps or locks, and when Tavelin quits or "
                         "crashes. Without Tavelin, open Locker.sparsebundle with gocryptfs and enter your recovery key.");
}

QString SettingsView::keyText(LockerKey::Storage storage)
{
    switch (storage) {
    case LockerKey::Storage::sealed:
        return QStringLiteral("Kept in your keyring");
    case LockerKey::Storage::keychain:
        return QStringLiteral("In your keyring");
    case LockerKey::Storage::none:
        break;
    }
    // Never a saved key where there is none: opening will ask for the recovery key.
    return QStringLiteral("No saved key; use your recovery key");
}

QList<QGroupBox*> SettingsView::sections() const
{
    QList<QGroupBox*> result;
    for (int index = 0; index < form_->count(); ++index) {
        // The stretch at the end of the form has no widget. Its null pointer stays null through
        // qobject_cast, so it is left out.
        if (auto* box = qobject_cast<QGroupBox*>(form_->itemAt(index)->widget()))
            result.append(box);
    }
    return result;
}

// As tall as the form wants, or as the screen's free area holds with the window's frame around it;
// the rest scrolls.
void SettingsView::fitScreen()
{
    const QScreen* shown = screen();
    if (!shown)
        return;
    // The frame is the title bar and borders that the window system adds outside height(). A child
    // view has none.
    const int frame = isWindow() ? frameGeometry().height() - height() : 0;
    // With 1000 points free and a frame of 30 the limit is 970, so the form keeps its 620. With
    // 600 free it becomes 570.
    setFixedHeight(std::min(contentHeight, shown->availableGeometry().height() - frame));
}

void SettingsView::showEvent(QShowEvent* event)
{
    fitScreen();
    // The login state may have been changed elsewhere since the window was last shown.
    loginItem_.refresh();
    // Needed even when the login item has not changed: the key's storage and the updater's
    // controls are only asked for in a refresh, and no signal connected here tells of a change in
    // them.
    refresh();
    QWidget::showEvent(event);
}

QGroupBox* SettingsView::look()
{
    QList<Swatch*> swatches;
    for (const Finish finish : allCases<Finish>()) {
        // Each lambda holds its own copy of the finish, so it still compares with the right one
        // after the loop. Equal centre and edge colours make a flat disc.
        auto* swatch = new Swatch({color(finish), color(finish), 0.18}, [this, finish] { return prefs_.finish() == finish; },
                                  title(finish), title(finish) + QStringLiteral(" finish"));
        connect(swatch, &Swatch::clicked, this, [this, finish] { prefs_.setFinish(finish); });
        // Every swatch listens, so the one that loses the ring repaints as well as the one that
        // gains it. qOverload<> picks the update() that takes no arguments.
        connect(&prefs_, &Prefs::finishChanged, swatch, qOverload<>(&QWidget::update));
        swatches.append(swatch);
    }
    // The segment index is the enum's number in both directions: the first callback turns the size
    // into an index and the second turns a clicked index back into a size.
    size_ = new SegmentedPicker(
        titles<CabinetSize>(), [this] { return int(prefs_.size()); },
        [this](int index) { prefs_.setSize(static_cast<CabinetSize>(index)); });
    size_->setAccessibleName(QStringLiteral("Size"));
    lighting_ = new SegmentedPicker(
        titles<Lighting>(), [this] { return int(prefs_.lighting()); },
        [this](int index) { prefs_.setLighting(static_cast<Lighting>(index)); });
    lighting_->setAccessibleName(QStringLiteral("Lighting"));
    return section(QStringLiteral("Look"),
                   {labelled(QStringLiteral("Finish"), swatchRow(swatches)), labelled(QStringLiteral("Size"), size_),
                    labelled(QStringLiteral("Lighting"), lighting_),
                    caption(QStringLiteral("Night dims the tavelin for dark wallpapers. Automatic follows dark style."))});
}

QGroupBox* SettingsView::inside()
{
    QList<Swatch*> swatches;
    for (const Lamp lamp : allCases<Lamp>()) {
        auto* swatch = new Swatch({core(lamp), glow(lamp), 0.15}, [this, lamp] { return prefs_.lamp() == lamp; },
                                  title(lamp), title(lamp) + QStringLiteral(" light"));
        connect(swatch, &Swatch::clicked, this, [this, lamp] { prefs_.setLamp(lamp); });
        connect(&prefs_, &Prefs::lampChanged, swatch, qOverload<>(&QWidget::update));
        swatches.append(swatch);
    }
    plant_ = new QComboBox;
    plant_->addItems(titles<PlantKind>());
    plant_->setAccessibleName(QStringLiteral("Plant on top"));
    // The position in the list is the plant's number, which refresh() relies on too when it
    // selects the entry.
    connect(plant_, &QComboBox::activated, this, [this](int index) { prefs_.setPlant(static_cast<PlantKind>(index)); });
    return section(QStringLiteral("Inside"),
                   {labelled(QStringLiteral("Light inside"), swatchRow(swatches)),
                    labelled(QStringLiteral("Plant on top"), plant_),
                    labelled(QStringLiteral("Note on the door"), button(QStringLiteral("Edit Note…"), fields_.editNote)),
                    caption(QStringLiteral("Tip: with the doors open, click the light to change it, or click the note "
                                           "to write on it."))});
}

QGroupBox* SettingsView::desktop()
{
    login_ = new QCheckBox(QStringLiteral("Launch at login"));
    // The switch only asks; it shows what the system reports afterwards.
    connect(login_, &QCheckBox::clicked, this, [this](bool wanted) {
        // The click has already flipped the box. If the change did not take, refresh() sets the
        // box back to what isOn() says and shows the login item's note if it has one.
        loginItem_.set(wanted);
        refresh();
    });
    // Filled by refresh(), which hides the label while there is no note so that it takes no room
    // in the section.
    loginNote_ = caption({});
    return section(QStringLiteral("Desktop"), {login_, loginNote_});
}

QGroupBox* SettingsView::lockerSection()
{
    lockerState_ = text({});
    lockerButton_ = new QPushButton;
    connect(lockerButton_, &QPushButton::clicked, this, &SettingsView::lockerAction);
    busy_ = new QProgressBar;
    // A range from 0 to 0 makes the bar show endless activity, since the time a lock or unlock
    // takes is not known.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(spinnerSide * 3, spinnerSide / 2);
    busy_->setAccessibleName(QStringLiteral("Busy"));

    auto* state = new QWidget;
    auto* stateLayout = new QHBoxLayout(state);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(lockerState_);
    stateLayout->addStretch(1);
    stateLayout->addWidget(lockerButton_);
    stateLayout->addWidget(busy_, 0, Qt::AlignVCenter);

    key_ = text({});
    idle_ = new QComboBox;
    // Each entry carries its minutes as item data, so saving and selecting do not depend on its
    // position, and the choices can be reordered without changing what is stored.
    for (const int minutes : Prefs::idleMinuteChoices)
        idle_->addItem(minutes == 1 ? QStringLiteral("1 minute") : QString::number(minutes) + QStringLiteral(" minutes"), minutes);
    idle_->setAccessibleName(QStringLiteral("Lock when idle for"));
    connect(idle_, &QComboBox::activated, this,
            [this](int index) { prefs_.setLockerIdleMinutes(idle_->itemData(index).toInt()); });
    QPushButton* reveal = button(QStringLiteral("Show Locker File in File Manager"), [this] {
        // The workspace may be null, and the click then does nothing. The pointer is used at the
        // time of the click, so the workspace has to outlive this view.
        if (fields_.workspace)
            fields_.workspace->reveal(fields_.lockerFile);
    });
    lockerCaption_ = caption({});
    // These rows are kept in a list because refreshLocker() hides them together until a locker is
    // set up. The state row stays out of it, as its button is what starts the set-up.
    lockerRows_ = {labelled(QStringLiteral("Key"), key_), labelled(QStringLiteral("Lock when idle for"), idle_), reveal,
                   lockerCaption_};
    QGroupBox* box = section(QStringLiteral("Locker"), {state});
    for (QWidget* row : lockerRows_)
        box->layout()->addWidget(row);
    return box;
}

QGroupBox* SettingsView::updatesSection()
{
    automaticUpdates_ = new QCheckBox(QStringLiteral("Check for updates automatically"));
    connect(automaticUpdates_, &QCheckBox::clicked, this, [this](bool on) {
        // The controls are asked for again at each click, so the answer given when the form was
        // last refreshed is not relied on.
        const std::optional<UpdateControls> controls = fields_.updates ? fields_.updates() : std::nullopt;
        if (controls && controls->setAutomaticChecks)
            controls->setAutomaticChecks(on);
        // The box ends on the updater's own answer, also when there was nothing to set.
        refreshUpdates();
    });
    checkNow_ = button(QStringLiteral("Check Now"), [this] {
        const std::optional<UpdateControls> controls = fields_.updates ? fields_.updates() : std::nullopt;
        if (controls)
            run(controls->checkNow);
    });
    // refreshUpdates() shows either this row or the two controls above it, not both.
    noUpdates_ = labelled(QStringLiteral("Updates"), text(QStringLiteral("Not available in this build")));
    return section(QStringLiteral("Updates"), {automaticUpdates_, checkNow_, noUpdates_});
}

QGroupBox* SettingsView::help()
{
    QGroupBox* box = section(QStringLiteral("Help"), {button(QStringLiteral("Show Welcome Tour…"), fields_.showWelcome)});
    // A build that cannot take feedback leaves the button out.
    if (fields_.sendFeedback)
        box->layout()->addWidget(button(QStringLiteral("Send Feedback…"), fields_.sendFeedback));
    // Without a valid page link_ stays null for the life of the view.
    if (fields_.supportPage.isValid()) {
        link_ = button(QStringLiteral("Support and common questions"), [this] {
            if (fields_.workspace)
                fields_.workspace->open(fields_.supportPage);
        });
        link_->setFlat(true);
        link_->setCursor(Qt::PointingHandCursor);
        tintLink();
        box->layout()->addWidget(link_);
    }
    if (!fields_.contactAddress.isEmpty()) {
        QLabel* write = caption(QStringLiteral("Or write to ") + fields_.contactAddress + QStringLiteral("."));
        write->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->layout()->addWidget(write);
    }
    return box;
}

// In the link colour of the palette in use, which changes with the desktop's style.
void SettingsView::tintLink()
{
    // Null without a support page, and also when the palette changes before help() has made the
    // link.
    if (!link_)
        return;
    QPalette tinted = link_->palette();
    // The colour comes from the view's palette but is set on the button alone. The palette event
    // that follows goes to the button, so changeEvent() is not entered again.
    tinted.setColor(QPalette::ButtonText, palette().color(QPalette::Link));
    link_->setPalette(tinted);
}

void SettingsView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        tintLink();
    QWidget::changeEvent(event);
}

QGroupBox* SettingsView::footer()
{
    return section({}, {caption(QStringLiteral("Files live in ") + Paths::friendly(fields_.papersFolder) + QStringLiteral("."))});
}

// Safe to run after any change: setting the widgets from code does not emit idClicked, activated
// or clicked, the signals that write to the models, so showing a value never saves it again.
void SettingsView::refresh()
{
    size_->sync();
    lighting_->sync();
    plant_->setCurrentIndex(int(prefs_.plant()));
    login_->setChecked(loginItem_.isOn());
    loginNote_->setText(loginItem_.note().value_or(QString()));
    loginNote_->setVisible(loginItem_.note().has_value());
    refreshLocker();
    refreshUpdates();
}

void SettingsView::refreshLocker()
{
    const Locker::State state = locker_.state();
    // While the locker is between two states the activity bar takes the button's place. The button
    // keeps its old text, which is not seen until the next state sets a new one.
    const bool busy = state == Locker::State::unlocking || state == Locker::State::locking;
    switch (state) {
    case Locker::State::notSetUp:
        lockerState_->setText(QStringLiteral("Not set up yet"));
        lockerButton_->setText(QStringLiteral("Set Up Locker…"));
        break;
    case Locker::State::locked:
        lockerState_->setText(QStringLiteral("Locked"));
        lockerButton_->setText(QStringLiteral("Use Recovery Key…"));
        break;
    case Locker::State::unlocked:
        lockerState_->setText(QStringLiteral("Open"));
        lockerButton_->setText(QStringLiteral("Lock Now"));
        break;
    case Locker::State::unlocking:
    case Locker::State::locking:
        lockerState_->setText(QStringLiteral("Busy…"));
        break;
    }
    lockerButton_->setVisible(!busy);
    busy_->setVisible(busy);

    // The two busy states count as set up, so the rows below do not vanish and return during an
    // unlock.
    const bool setUp = state != Locker::State::notSetUp;
    for (QWidget* row : lockerRows_)
        row->setVisible(setUp);
    if (!setUp)
        return;
    key_->setText(keyText(fields_.keyStorage ? fields_.keyStorage() : LockerKey::Storage::none));
    // findData() gives -1 for a number of minutes that is not among the choices, and the box then
    // shows no entry.
    idle_->setCurrentIndex(idle_->findData(prefs_.lockerIdleMinutes()));
    lockerCaption_->setText(lockerCaption(prefs_.lockerIdleMinutes()));
}

void SettingsView::refreshUpdates()
{
    // Asked once for all the widgets here, so they cannot disagree about whether an updater runs.
    const std::optional<UpdateControls> controls = fields_.updates ? fields_.updates() : std::nullopt;
    automaticUpdates_->setVisible(controls.has_value());
    checkNow_->setVisible(controls.has_value());
    noUpdates_->setVisible(!controls.has_value());
    // A missing automaticChecks function counts as off.
    if (controls)
        automaticUpdates_->setChecked(controls->automaticChecks && controls->automaticChecks());
}

// The action of the state the row shows.
void SettingsView::lockerAction()
{
    // Reads the state at the moment of the click, not the one last drawn. The two busy states do
    // nothing; refreshLocker() hides the button during them.
    switch (locker_.state()) {
    case Locker::State::notSetUp:
        run(fields_.setUpLocker);
        break;
    case Locker::State::locked:
        run(fields_.useRecoveryKey);
        break;
    case Locker::State::unlocked:
        run(fields_.lockNow);
        break;
    case Locker::State::unlocking:
    case Locker::State::locking:
        break;
    }
}
