/*
 * Builds one page per step of the flow up front and shows one at a time. Buttons and the text
 * field call the flow; its change signals come back to showStep, showTyped and showCopied, which
 * bring the widgets in line with it. The pages must stand in the order of the flow's Step variant,
 * because the step's index picks the page both for display and for key presses. The three show
 * methods use widgets that the page builders create, so they run only after all pages exist.
 */
#include "locker/LockerSetupView.h"

#include "locker/Locker.h"
#include "locker/LockerSetupFlow.h"
#include "locker/LockerWindowStyle.h"
#include "paths/Paths.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Style = LockerWindowStyle;

namespace {

// The two openings differ in one promise: only the sealed one says that the key is bound to this
// computer. intro() picks between them.
const QString introSealed = QStringLiteral(
    "The locker is an encrypted disk image inside your tavelin, for the papers that matter. Its key is sealed by "
    "this computer, so it opens only here, with your password. It locks itself when the doors close, when you step "
    "away, and when Tavelin quits.");
const QString introPlain = QStringLiteral(
    "The locker is an encrypted disk image inside your tavelin, for the papers that matter. It opens with your "
    "password and locks itself when the doors close, when you step away, and when Tavelin quits.");

QWidget* newPage(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    Style::page(widget);
    return widget;
}

// The cast is unchecked: it relies on Style::page having given the widget a QVBoxLayout, so use it
// only on widgets from newPage.
QVBoxLayout* columnOf(QWidget* page)
{
    return static_cast<QVBoxLayout*>(page->layout());
}

// Auto-default is off so that, in a dialog, a button does not become the default merely by taking
// the focus; each page names its default through Style::makeDefault.
QPushButton* button(const QString& title, QWidget* parent)
{
    auto* result = new QPushButton(title, parent);
    result->setAutoDefault(false);
    return result;
}

} // namespace

LockerSetupView::LockerSetupView(LockerSetupFlow& flow, Finish finish, StepFade::Motion motion, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
{
    QVBoxLayout* layout = Style::makeWindow(this, QStringLiteral("Locker"));
    // Same order as the alternatives of LockerSetupFlow::Step: Confirm has index 2, so confirm()
    // must be the third entry. A new step needs its page at the matching place, and the array's
    // size raised.
    pages_ = {intro(), keyStep(), confirm(), creating(), done(), failed()};
    for (const Page& page : pages_)
        layout->addWidget(page.widget);
    // Must exist before the first showStep, which calls it.
    fade_ = new StepFade(this, std::move(motion));

    connect(&flow_, &LockerSetupFlow::stepChanged, this, &LockerSetupView::showStep);
    connect(&flow_, &LockerSetupFlow::typedChanged, this, &LockerSetupView::showTyped);
    connect(&flow_, &LockerSetupFlow::copiedChanged, this, &LockerSetupView::showCopied);
    // The flow sends finished only once, which is what keeps this callback to a single call. An
    // empty callback is allowed.
    connect(&flow_, &LockerSetupFlow::finished, this, [finish = std::move(finish)](bool done) {
        if (finish)
            finish(done);
    });
    // The signals tell only of later changes, so the starting state is applied by hand. Until
    // showStep has run, no page has been hidden.
    showStep();
    showTyped();
    showCopied();
}

LockerSetupView::Page LockerSetupView::intro()
{
    Page page{newPage(this)};
    QVBoxLayout* column = columnOf(page.widget);
    column->addWidget(Style::heading(QStringLiteral("Set up your locker"), page.widget));
    // Decided once, when the view is built. The flow holds the locker weakly, so it is tested for
    // null first; without a locker the plain text is used.
    const bool sealed = flow_.locker() && flow_.locker()->context().enclave;
    column->addWidget(Style::body(sealed ? introSealed : introPlain, page.widget));
    QLabel* recovery = Style::body(QStringLiteral("You'll get a recovery key. It's the only way into the locker on "
                                                  "another computer, so keep it somewhere safe."),
                                   page.widget);
    Style::makeSecondary(recovery);
    column->addWidget(recovery);
    page.cancel = button(QStringLiteral("Cancel"), page.widget);
    page.primary = button(QStringLiteral("Continue"), page.widget);
    Style::makeDefault(page.primary);
    connect(page.cancel, &QPushButton::clicked, &flow_, [this] { flow_.finish(false); });
    connect(page.primary, &QPushButton::clicked, &flow_, &LockerSetupFlow::showKey);
    Style::addButtonRow(column, {page.cancel, page.primary});
    return page;
}

// Shows the key and offers three ways to copy it: the button, the shortcut and the label's context
// menu. All of them end in the flow's copyKey, so each copy is marked and timed alike.
LockerSetupView::Page LockerSetupView::keyStep()
{
    Page page{newPage(this)};
    QVBoxLayout* column = columnOf(page.widget);
    column->addWidget(Style::heading(QStringLiteral("Your recovery key"), page.widget));
    column->addWidget(Style::body(
        QStringLiteral("Write it down or save it in your password manager. Tavelin shows it only this once."), page.widget));

    // Not selectable: a selection would go to the X11 primary selection, unmarked and never
    // cleared. Copy goes through the marked copy that clears itself.
    keyLabel_ = new QLabel(page.widget);
    // Keeps Qt from guessing the format and reading the key as rich text.
    keyLabel_->setTextFormat(Qt::PlainText);
    keyLabel_->setText(flow_.key());
    keyLabel_->setAlignment(Qt::AlignCenter);
    keyLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    keyLabel_->setFont(Style::monospaced(19, QFont::DemiBold));
    // A faint tint of the text colour, so the box suits light and dark palettes alike. Alpha 0.06
    // is about 15 of 255: black text gives #0f000000, alpha first, the order that style sheets
    // expect.
    QColor shade = palette().color(QPalette::WindowText);
    shade.setAlphaF(0.06f);
    keyLabel_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: 10px; padding: 16px 0; }")
                                 .arg(shade.name(QColor::HexArgb)));
    // The action belongs to the label, so its shortcut works only while this page is visible and
    // does not copy the key from another step.
    auto* copyAction = new QAction(QStringLiteral("Copy"), keyLabel_);
    copyAction->setShortcut(QKeySequence::Copy);
    connect(copyAction, &QAction::triggered, &flow_, [this] { flow_.copyKey(QGuiApplication::clipboard()); });
    keyLabel_->addAction(copyAction);
    // Builds the context menu from the label's own actions, here just Copy.
    keyLabel_->setContextMenuPolicy(Qt::ActionsContextMenu);
    column->addWidget(keyLabel_);

    copyButton_ = button(QStringLiteral("Copy Key"), page.widget);
    connect(copyButton_, &QPushButton::clicked, &flow_, [this] { flow_.copyKey(QGuiApplication::clipboard()); });
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(copyButton_);
    copyRow->addStretch(1);
    column->addLayout(copyRow);

    QLabel* warning = Style::callout(
        QStringLiteral("If you lose this key and this computer, nobody can open the locker. Not even us."), page.widget);
    Style::makeSecondary(warning);
    column->addWidget(warning);

    page.cancel = button(QStringLiteral("Cancel"), page.widget);
    page.primary = button(QStringLiteral("I've Saved It"), page.widget);
    Style::makeDefault(page.primary);
    connect(page.cancel, &QPushButton::clicked, &flow_, [this] { flow_.finish(false); });
    connect(page.primary, &QPushButton::clicked, &flow_, &LockerSetupFlow::showConfirm);
    Style::addButtonRow(column, {page.cancel, page.primary});
    return page;
}

// The only page with a way back. Back is not registered as the page's cancel button, so cancel
// stays null here and keyPressEvent passes that null on.
LockerSetupView::Page LockerSetupView::confirm()
{
    Page page{newPage(this)};
    QVBoxLayout* column = columnOf(page.widget);
    column->addWidget(Style::heading(QStringLiteral("Check your key"), page.widget));
    column->addWidget(
        Style::body(QStringLiteral("Type the last group of your recovery key, from where you saved it."), page.widget));

    confirmField_ = new QLineEdit(page.widget);
    confirmField_->setPlaceholderText(QStringLiteral("Last five characters"));
    confirmField_->setFont(Style::monospaced(17, QFont::Medium));
    Style::makeSensitive(confirmField_);
    // textEdited fires for the user's edits only. With textChanged, the setText in showTyped would
    // call the flow again.
    connect(confirmField_, &QLineEdit::textEdited, &flow_, &LockerSetupFlow::setTyped);
    column->addWidget(confirmField_);

    // Built once and then shown or hidden by showTyped, as the flow judges the typed text.
    mismatch_ = Style::callout(QStringLiteral("That doesn't match. It's the five characters after the last dash."),
                               page.widget);
    Style::makeRed(mismatch_);
    column->addWidget(mismatch_);

    auto* back = button(QStringLiteral("Back"), page.widget);
    createButton_ = button(QStringLiteral("Create Locker"), page.widget);
    Style::makeDefault(createButton_);
    // The same button under two names: primary serves the key presses, createButton_ lets
    // showTyped enable it only while the text matches.
    page.primary = createButton_;
    connect(back, &QPushButton::clicked, &flow_, &LockerSetupFlow::back);
    connect(createButton_, &QPushButton::clicked, &flow_, &LockerSetupFlow::create);
    Style::addButtonRow(column, {back, createButton_});
    return page;
}

// Has no buttons, so cancel and primary both stay null: the making cannot be cancelled from here.
LockerSetupView::Page LockerSetupView::creating()
{
    Page page{newPage(this)};
    auto* row = new QWidget(page.widget);
    row->setMinimumHeight(80);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto* progress = new QProgressBar(row);
    // An empty range turns the bar into a busy indicator, as no measure of progress is available.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(48, 8);
    rowLayout->addStretch(1);
    rowLayout->addWidget(progress, 0, Qt::AlignVCenter);
    QLabel* building = Style::body(QStringLiteral("Building your locker…"), row);
    // Without wrapping the label asks for the width of its whole sentence, so the stretches on
    // both sides centre bar and text as one line.
    building->setWordWrap(false);
    rowLayout->addWidget(building, 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    columnOf(page.widget)->addWidget(row);
    return page;
}

// The only page that finishes with true; the cancelling buttons on the other pages finish with
// false.
LockerSetupView::Page LockerSetupView::done()
{
    Page page{newPage(this)};
    QVBoxLayout* column = columnOf(page.widget);
    column->addWidget(Style::heading(QStringLiteral("Your locker is ready"), page.widget));
    column->addWidget(Style::body(QStringLiteral("Open the tavelin and click the locker on the middle shelf. Your "
                                                 "password opens it. Drop papers onto the open locker to lock them away."),
                                  page.widget));
    // Read when the view is built, not when the step is reached. If the locker is already gone, a
    // default root stands in, so the page can still be built.
    const Paths::Root root = flow_.locker() ? flow_.locker()->context().root : Paths::Root();
    QLabel* without = Style::callout(QStringLiteral("Without the app: open Locker.sparsebundle with gocryptfs in ")
                                         + Paths::friendly(Paths::support(root))
                                         + QStringLiteral(" and enter your recovery key."),
                                     page.widget);
    Style::makeSecondary(without);
    column->addWidget(without);
    page.primary = button(QStringLiteral("Done"), page.widget);
    Style::makeDefault(page.primary);
    connect(page.primary, &QPushButton::clicked, &flow_, [this] { flow_.finish(true); });
    Style::addButtonRow(column, {page.primary});
    return page;
}

// The sentence starts empty and is filled in by showStep. Try Again goes straight to create,
// without asking for the last group again, since the typed text is still held by the flow.
LockerSetupView::Page LockerSetupView::failed()
{
    Page page{newPage(this)};
    QVBoxLayout* column = columnOf(page.widget);
    column->addWidget(Style::heading(QStringLiteral("The locker couldn't be made"), page.widget));
    failure_ = Style::body(QString(), page.widget);
    column->addWidget(failure_);
    page.cancel = button(QStringLiteral("Close"), page.widget);
    page.primary = button(QStringLiteral("Try Again"), page.widget);
    Style::makeDefault(page.primary);
    connect(page.cancel, &QPushButton::clicked, &flow_, [this] { flow_.finish(false); });
    connect(page.primary, &QPushButton::clicked, &flow_, &LockerSetupFlow::create);
    Style::addButtonRow(column, {page.cancel, page.primary});
    return page;
}

void LockerSetupView::showStep()
{
    // Called while the old page is still the visible one, before any visibility changes below.
    fade_->leave();
    const std::size_t current = flow_.step().index();
    // Set before the page appears, so an earlier attempt's sentence is never shown with a new
    // failure.
    if (const auto* failed = std::get_if<LockerSetupFlow::Failed>(&flow_.step()))
        failure_->setText(failed->sentence);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i].widget->setVisible(i == current);
    // Comes after the page is made visible, so the user can type at once, also on returning from
    // the key step.
    if (std::holds_alternative<LockerSetupFlow::Confirm>(flow_.step()))
        confirmField_->setFocus();
}

void LockerSetupView::showTyped()
{
    // While the user types, both texts are already equal and the field is left alone; setting it
    // again would move the cursor to the end in the middle of an edit. They differ when the flow
    // changes the text itself, as back() does by emptying it.
    if (confirmField_->text() != flow_.typed())
        confirmField_->setText(flow_.typed());
    mismatch_->setVisible(flow_.showsMismatch());
    createButton_->setEnabled(flow_.matches());
}

void LockerSetupView::showCopied()
{
    copyButton_->setText(flow_.copied() ? QStringLiteral("Copied") : QStringLiteral("Copy Key"));
}

// Gets the keys that the focused child did not use, and offers them to the buttons of the current
// step. Either button may be null, as on the creating page. Keys that pressButton does not take go
// on to QWidget.
void LockerSetupView::keyPressEvent(QKeyEvent* event)
{
    const Page& page = pages_[flow_.step().index()];
    if (Style::pressButton(event, page.cancel, page.primary))
        return;
    QWidget::keyPressEvent(event);
}
