/*
 * Lays out the welcome window, with the stage on the left and a text page above a row of buttons
 * on the right, and keeps it in step with the flow. Buttons only tell the flow what to do; its
 * signals come back to showStep(), which builds a new page from the current state and refreshes
 * the footer. Pages are replaced rather than updated, also when the style turns dark or the sample
 * is put away. placePages() works out the slide and fade from the start time kept under pageSince,
 * so it can run at any moment, on a frame or a resize.
 */
#include "onboarding/WelcomeView.h"

#include "draw/Animator.h"
#include "draw/MotionStore.h"
#include "draw/PaintedPixmap.h"
#include "draw/Timing.h"
#include "onboarding/Choices.h"
#include "onboarding/Note.h"
#include "onboarding/Page.h"
#include "onboarding/PageDots.h"
#include "onboarding/WelcomeColors.h"
#include "onboarding/WelcomeStage.h"
#include "paths/Paths.h"
#include "platform/model/SteadyClock.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Step = WelcomeFlow::Step;

constexpr int stageMargin = 16;
constexpr int stageWidth = 404;
constexpr int stageHeight = 488;
// The stage spans 16 to 420 and has the same margin on its right, so the column begins at 436.
constexpr int columnLeft = stageWidth + 2 * stageMargin;
constexpr int leading = 20;
constexpr int trailing = 36;
constexpr int bottom = 26;
constexpr int pageTop = 54;

// The key under which the motion store keeps the time of the last animated page change; without an
// entry the page is at rest.
const QString pageSince = QStringLiteral("welcome.pageSince");

QFont systemFont(double size, QFont::Weight weight = QFont::Normal)
{
    return Page::systemFont(size, weight);
}

// Text is set along with WindowText, so a widget that draws with either role gets the colour. For
// other roles, such as ButtonText, only that one changes.
void colour(QWidget* widget, QColor color, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    if (role == QPalette::WindowText)
        palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The check mark in a filled circle that confirms a done step.
QPixmap checkMark(QColor color, double size)
{
    return paintedPixmap(QSizeF(size, size), 2, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(0, 0, size, size));
        // Clear mode rubs the tick out of the disc, so whatever lies behind shows through it and
        // the black of the pen never appears. At size 15 the stroke is 1.8 wide and runs from
        // (4.2, 7.8) by (6.6, 10.05) to (10.8, 5.4).
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{{size * 0.28, size * 0.52}, {size * 0.44, size * 0.67}, {size * 0.72, size * 0.36}});
    });
}

// The icon's shape filled with one colour.
QPixmap template_(const QIcon& icon, QColor color, double size)
{
    // QIcon may hand back a smaller pixmap than asked for, so the fill below covers the size it
    // really has. SourceIn keeps the icon's transparency and replaces only its colours.
    QPixmap pixmap = icon.pixmap(QSize(int(size), int(size)), 2);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), color);
    return pixmap;
}

// A replay ends with a plain "Done", since that user already has the application in use.
QString primaryTitle(Step step, bool replay)
{
    switch (step) {
    case Step::meet:
        return WelcomeView::tr("Get Started");
    case Step::yours:
        return replay ? WelcomeView::tr("Done") : WelcomeView::tr("Start Using Tavelin");
    default:
        return WelcomeView::tr("Continue");
    }
}

} // namespace

const QString WelcomeView::title = QStringLiteral("Welcome to Tavelin");

WelcomeView::WelcomeView(WelcomeFlow& flow, Setup setup, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
    , setup_(std::move(setup))
{
    // Without a clock from the caller the page motion runs on a steady one. The animator must be
    // made before the motion store, which takes a pointer to it.
    if (!setup_.clock)
        setup_.clock = std::make_shared<SteadyClock>();
    animator_ = std::make_unique<Animator>(setup_.clock);
    motion_ = std::make_unique<MotionStore>(animator_.get());

    setWindowTitle(title);
    setFixedSize(width, height);
    // Closing only hides the window; the object stays until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    stage_ = new WelcomeStage(flow_, this);
    stage_->setGeometry(stageMargin, stageMargin, stageWidth, stageHeight);

    auto* column = new QWidget(this);
    column->setGeometry(columnLeft, 0, width - columnLeft, height);
    auto* columnLayout = new QVBoxLayout(column);
    // The page reaches into the trailing margin itself (see Page); the footer keeps clear of it.
    columnLayout->setContentsMargins(leading, pageTop, trailing - Page::trailingRoom, bottom);
    columnLayout->setSpacing(0);
    pages_ = new QWidget(column);
    // The page area is the only stretching item in the column, so it takes the height the footer
    // leaves and the buttons stay at the bottom.
    columnLayout->addWidget(pages_, 1);

    footer_ = new QHBoxLayout;
    footer_->setSpacing(10);
    // Gives back the room taken off the column's right margin, so the buttons end the full 36
    // points from the window's edge.
    footer_->setContentsMargins(0, 0, Page::trailingRoom, 0);
    columnLayout->addLayout(footer_);
    skip_ = new QPushButton(tr("Skip"), column);
    skip_->setFlat(true);
    skip_->setFont(systemFont(13));
    skip_->setAutoDefault(false);
    back_ = new QPushButton(tr("Back"), column);
    back_->setAutoDefault(false);
    back_->setFont(systemFont(13));
    primary_ = new QPushButton(column);
    primary_->setDefault(true);
    primary_->setFont(systemFont(13, QFont::Medium));
    // The stretch pushes the buttons to the right; showFooter() puts the dots in front of it, at
    // the left end.
    footer_->addStretch(1);
    footer_->addWidget(skip_);
    footer_->addSpacing(6);
    footer_->addWidget(back_);
    footer_->addWidget(primary_);

    connect(skip_, &QPushButton::clicked, this, [this] { flow_.closedEarly(); });
    connect(back_, &QPushButton::clicked, this, [this] {
        if (const auto previous = WelcomeFlow::previous(flow_.step()))
            flow_.go(*previous);
    });
    connect(primary_, &QPushButton::clicked, this, &WelcomeView::primary);

    connect(&flow_, &WelcomeFlow::stepChanged, this, [this] { showStep(true); });
    // The put-away page is the only one whose content depends on this answer. It is swapped in
    // place without a fade, as the step has not changed.
    connect(&flow_, &WelcomeFlow::putAwayChanged, this, [this] {
        if (flow_.step() == Step::putAway)
            showStep(false);
    });
    connect(animator_.get(), &Animator::frame, this, &WelcomeView::placePages);
    // The pages lie in no layout, so nothing would resize them with their container; the filter
    // passes its size on through placePages().
    pages_->installEventFilter(this);
    showStep(false);
}

WelcomeView::~WelcomeView() = default;

// The scheme is looked up on each call, but the widgets keep the colour they were given. A change
// of style therefore has to rebuild them, which is what setDark() does.
QColor WelcomeView::tone(Tone which) const
{
    const WelcomeColors::Scheme scheme = dark_ ? WelcomeColors::Scheme::dark : WelcomeColors::Scheme::light;
    switch (which) {
    case Tone::paper:
        return WelcomeColors::paper().in(scheme);
    case Tone::ink:
        return WelcomeColors::ink().in(scheme);
    case Tone::secondary:
        return WelcomeColors::secondary().in(scheme);
    case Tone::done:
        return WelcomeColors::done().in(scheme);
    case Tone::dot:
        return WelcomeColors::dot().in(scheme);
    case Tone::chip:
        return WelcomeColors::chip().in(scheme);
    case Tone::accent:
        return WelcomeColors::accent();
    }
    return {};
}

void WelcomeView::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    stage_->setScheme(dark ? WelcomeColors::Scheme::dark : WelcomeColors::Scheme::light);
    // The page and the footer take their colours when they are made, so both are built again,
    // without a fade; update() repaints the window's own background.
    showStep(false);
    update();
}

void WelcomeView::showStep(bool animated)
{
    // A quick second click can come while the last page is still fading. That page goes at once,
    // so no more than two pages exist together.
    if (leaving_)
        delete leaving_.data();
    if (page_) {
        // In a hidden window nobody would see the fade, so the old page is deleted right away and
        // the new one starts at rest.
        if (animated && isVisible()) {
            leaving_ = page_;
        } else {
            delete page_;
        }
    }
    page_ = makePage();
    page_->show();
    if (animated && isVisible()) {
        const double now = animator_->now();
        // The assignment restarts the time even when an earlier change left an entry; the
        // initialiser serves only a missing one. runUntil() then keeps the frames coming until the
        // fade is over.
        motion_->state<double>(pageSince, [now] { return now; }) = now;
        motion_->runUntil(now + fadeSeconds);
    } else {
        // Forgetting the time lets placePages() fall back to a start far in the past, which puts
        // the new page in its final place at full opacity.
        motion_->forget(pageSince);
    }
    placePages();
    showFooter();
}

// The incoming page slides and fades in, the leaving one fades out; at rest only the page stays.
void WelcomeView::placePages()
{
    // A start of -1e9 makes the elapsed time enormous, so progress is 1 and nothing moves.
    const double since = motion_->state<double>(pageSince, [] { return -1e9; });
    const double progress = Timing::easeOut(fadeSeconds).progress(animator_->now() - since);
    // Reduced motion drops the slide but keeps the fade. Otherwise the page begins a full slide to
    // the right: at progress 0.25 it is still three quarters of that away, and at 1 it is home.
    const bool reduce = setup_.reduceMotion && setup_.reduceMotion();
    const double offset = reduce ? 0 : slide * (1 - progress);
    const QSize size = pages_->size();
    if (page_) {
        page_->setGeometry(int(std::round(offset)), 0, size.width(), size.height());
        if (progress < 1) {
            // The effect is made on the first frame of a fade and reused on the following ones.
            auto* fade = qobject_cast<QGraphicsOpacityEffect*>(page_->graphicsEffect());
            if (!fade) {
                fade = new QGraphicsOpacityEffect(page_);
                page_->setGraphicsEffect(fade);
            }
            fade->setOpacity(progress);
        } else {
            // Taking the effect off deletes it, and the resting page is painted directly instead
            // of through an offscreen image.
            page_->setGraphicsEffect(nullptr);
        }
    }
    if (leaving_) {
        if (progress >= 1) {
            delete leaving_.data();
        } else {
            // The leaving page stays where it is and only fades, with the opposite opacity: at
            // progress 0.25 it is at 0.75 while the new one is at 0.25.
            leaving_->setGeometry(0, 0, size.width(), size.height());
            auto* fade = qobject_cast<QGraphicsOpacityEffect*>(leaving_->graphicsEffect());
            if (!fade) {
                fade = new QGraphicsOpacityEffect(leaving_);
                leaving_->setGraphicsEffect(fade);
            }
            fade->setOpacity(1 - progress);
        }
    }
}

// The page is made as a child of pages_ but neither placed nor shown; showStep() does both. Since
// texts and colours are read from the flow and the style here, anything they depend on has to lead
// to another showStep().
Page* WelcomeView::makePage()
{
    const QColor ink = tone(Tone::ink);
    const QColor secondary = tone(Tone::secondary);
    Page* page = nullptr;
    switch (flow_.step()) {
    case Step::meet:
        page = new Page(QStringLiteral("Meet your tavelin"), ink, secondary, pages_);
        page->addText(tr("A little cabinet that lives on your desktop, behind your windows. It keeps the documents, "
                         "screenshots and files you’d otherwise leave lying around, and hands them back the moment "
                         "you need them."));
        break;
    case Step::putAway:
        page = new Page(QStringLiteral("Drop anything on it"), ink, secondary, pages_);
        fillPutAway(*page);
        break;
    case Step::takeOut:
        page = new Page(QStringLiteral("Take it out when a form asks"), ink, secondary, pages_);
        page->addText(tr("Click the tavelin to open its doors, then drag a paper straight onto an upload field, into "
                         "your mail app or a chat. Double-click opens it; Space previews it."));
        page->addText(tr("The binders on the top shelf keep things sorted. Drop a file on one to file it there."));
        break;
    case Step::locker:
        page = new Page(QStringLiteral("A locker for the papers that matter"), ink, secondary, pages_);
        fillLocker(*page);
        break;
    case Step::yours:
        page = new Page(QStringLiteral("Make it yours"), ink, secondary, pages_);
        fillYours(*page);
        break;
    }
    return page;
}

void WelcomeView::fillPutAway(Page& page)
{
    page.addText(tr("Files, screenshots, photos, a bit of text, a link: drop them on the tavelin and they’re put away in ")
                 + Paths::friendly(Paths::tavelinFolder(flow_.root()))
                 + tr(", an ordinary folder you can open in your file manager."));
    // Before the drop the page asks for it and offers a link for those who cannot or will not
    // drag; afterwards a single line confirms it.
    if (flow_.putAway()) {
        page.addItem(doneLine(tr("Put away. It peeks out of the doors until you next open them.")));
    } else {
        auto* tryIt = new QWidget;
        tryIt->setObjectName(QStringLiteral("tryIt"));
        auto* stack = new QVBoxLayout(tryIt);
        stack->setContentsMargins(0, 0, 0, 0);
        // No alignment on the whole stack: it would hold the block to its narrow hint and the
        // wrapped line would lose its second row.
        stack->setSpacing(4);
        auto* ask = new QLabel(tr("Try it: drag the paper onto the tavelin."), tryIt);
        ask->setTextFormat(Qt::PlainText);
        ask->setWordWrap(true);
        ask->setFont(systemFont(14, QFont::Medium));
        colour(ask, tone(Tone::ink));
        auto* link = new QPushButton(tr("Or put it away for me"), tryIt);
        link->setFlat(true);
        link->setAutoDefault(false);
        link->setCursor(Qt::PointingHandCursor);
        link->setFont(systemFont(13));
        link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
                                .arg(tone(Tone::accent).name()));
        // The link takes the same path as a real drop on the doors, so the demo reacts alike, and
        // the flow's signal then swaps this page for the confirmed one.
        connect(link, &QPushButton::clicked, this, [this] { flow_.dropped(true); });
        stack->addWidget(ask);
        stack->addWidget(link, 0, Qt::AlignLeading);
        page.addItem(tryIt);
    }
    page.addItem(new Note(tr("Hold Ctrl to leave the original where it is."), tone(Tone::secondary)));
}

void WelcomeView::fillLocker(Page& page)
{
    // The sentence about the keyring appears only when the setup says the key is sealed; the other
    // text promises the password alone.
    page.addText(setup_.sealedKey
                     ? tr("Passport and ID scans, certificates. The locker is encrypted, its key is kept in your keyring, "
                          "and it opens with your password. It locks itself when the doors close or you step away.")
                     : tr("Passport and ID scans, certificates. The locker is encrypted and opens with your password. It "
                          "locks itself when the doors close or you step away."));
    // With a locker already there the page ends here: no checkbox is offered, so the user cannot
    // ask for a second one.
    if (flow_.lockerReady()) {
        page.addItem(doneLine(tr("Your locker is set up.")));
        return;
    }
    page.addItem(checkbox(tr("Set up my locker after this"), &WelcomeFlow::wantsLocker, &WelcomeFlow::setWantsLocker,
                          &WelcomeFlow::wantsLockerChanged));
    page.addItem(new Note(tr("It takes a minute: Tavelin makes the locker and shows you a recovery key to keep somewhere "
                             "safe. You can also do it later from Tavelin's menu (its tray icon, or a right click on the "
                             "cabinet)."),
                          tone(Tone::secondary)));
}

void WelcomeView::fillYours(Page& page)
{
    page.addText(tr("Pick a finish and a plant. The size, the light inside and the note on the door are in Settings, any time."));
    // The colours are fixed when the picker is made, in the order paper, ink, secondary, chip; a
    // change of style makes a new picker.
    page.addItem(new Choices(flow_, {tone(Tone::paper), tone(Tone::ink), tone(Tone::secondary), tone(Tone::chip)}));
    page.addItem(checkbox(tr("Open Tavelin when you log in"), &WelcomeFlow::openAtLogin, &WelcomeFlow::setOpenAtLogin,
                          &WelcomeFlow::openAtLoginChanged));
    page.addItem(menuHint());
}

QWidget* WelcomeView::doneLine(const QString& text)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("done"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* mark = new QLabel(line);
    mark->setPixmap(checkMark(tone(Tone::done), 15));
    auto* label = new QLabel(text, line);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(systemFont(14, QFont::Medium));
    colour(label, tone(Tone::done));
    // The mark stays level with the first row when the text wraps.
    row->addWidget(mark, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return line;
}

// Ties a box to one answer of the flow in both directions, with the getter, setter and signal
// given as member pointers so that different answers can share it. The two must belong to the same
// answer, or the box would show one and write another.
QCheckBox* WelcomeView::checkbox(const QString& text, bool (WelcomeFlow::*get)() const, void (WelcomeFlow::*set)(bool),
                                 void (WelcomeFlow::*changed)())
{
    auto* box = new QCheckBox(text);
    box->setFont(systemFont(14));
    colour(box, tone(Tone::ink));
    // The starting value is set before the connections are made, so building the page does not
    // count as an answer by the user.
    box->setChecked((flow_.*get)());
    connect(box, &QCheckBox::toggled, &flow_, set);
    // The flow leads: a change made elsewhere shows here.
    connect(&flow_, changed, box, [this, box, get] {
        // With its signals blocked, the box can follow the flow without calling the setter again.
        // The box is also the context of the connection, so that ends when its page is deleted.
        const QSignalBlocker quiet(box);
        box->setChecked((flow_.*get)());
    });
    return box;
}

QWidget* WelcomeView::menuHint()
{
    auto* hint = new QWidget;
    hint->setObjectName(QStringLiteral("menuHint"));
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignVCenter);
    // Without an icon the row holds the text alone, with no gap in front.
    if (!setup_.menuIcon.isNull()) {
        auto* icon = new QLabel(hint);
        icon->setPixmap(template_(setup_.menuIcon, tone(Tone::ink), 18));
        row->addWidget(icon);
    }
    auto* text = new QLabel(tr("Tavelin’s menu is in its tray icon, or a right click on the cabinet."), hint);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(systemFont(13));
    colour(text, tone(Tone::secondary));
    row->addWidget(text, 1);
    return hint;
}

void WelcomeView::showFooter()
{
    const Step step = flow_.step();
    delete dots_;
    dots_ = new PageDots(int(step), int(WelcomeFlow::steps.size()), tone(Tone::ink), tone(Tone::dot));
    // Always at index 0, ahead of the stretch, so new dots take the place of the deleted ones.
    // They are made anew because the step and both colours are given at construction.
    footer_->insertWidget(0, dots_);
    // Skipping makes no sense on the last page, where the primary button ends the tour anyway, nor
    // in a replay, where closing the window does. Escape follows this too, as it acts only while
    // the button is visible.
    skip_->setVisible(step != Step::yours && !flow_.replay());
    colour(skip_, tone(Tone::secondary), QPalette::ButtonText);
    back_->setVisible(step != Step::meet);
    primary_->setText(primaryTitle(step, flow_.replay()));
    stylePrimary();
}

void WelcomeView::stylePrimary()
{
    QPalette palette = primary_->palette();
    palette.setColor(QPalette::Button, tone(Tone::accent));
    palette.setColor(QPalette::ButtonText, Qt::white);
    primary_->setPalette(palette);
}

void WelcomeView::primary()
{
    const Step step = flow_.step();
    // The last step is handled first because no step follows it: stepOf(5) gives none, and the
    // button would do nothing.
    if (step == Step::yours) {
        flow_.finish();
        return;
    }
    if (const auto next = WelcomeFlow::stepOf(int(step) + 1))
        flow_.go(*next);
}

bool WelcomeView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched, not consumed, so the container still handles its own resize.
    if (watched == pages_ && event->type() == QEvent::Resize)
        placePages();
    return QWidget::eventFilter(watched, event);
}

void WelcomeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The demo is posed when the window appears rather than when it is built, so the timed opening
    // of the doors is not over before anyone can see it. Showing the window again starts the
    // current page's actions anew.
    flow_.stage();
}

void WelcomeView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Only an accepted close is announced, so listeners never hear of a window that stays open.
    // The flow is not ended here; that is left to whoever receives the signal.
    if (event->isAccepted())
        Q_EMIT closed();
}

void WelcomeView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return goes through the button's click, so it takes the same path as the mouse and
        // respects a disabled button.
        primary_->click();
        return;
    case Qt::Key_Escape:
        // With Skip hidden, Escape does nothing but is still taken, so it reaches no parent
        // widget.
        if (skip_->isVisible())
            skip_->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void WelcomeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The paper tone covers the whole window, and the stage, page and footer are drawn over it as
    // child widgets.
    painter.fillRect(rect(), tone(Tone::paper));
}
