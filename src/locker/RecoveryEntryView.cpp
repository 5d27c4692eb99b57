/*
 * Shows a RecoveryEntryFlow and passes typing and clicks to it. The flow's signals drive the show
 * methods, which copy its text, error and progress into the widgets, and its finished signal is
 * handed on to the caller's callback. The view does not close itself when that happens. The flow
 * is held by reference and must outlive the view.
 */
#include "locker/RecoveryEntryView.h"

#include "locker/Locker.h"
#include "locker/LockerWindowStyle.h"
#include "locker/RecoveryEntryFlow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Style = LockerWindowStyle;

RecoveryEntryView::RecoveryEntryView(RecoveryEntryFlow& flow, std::optional<QString> reason, Finish finish,
                                     QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
{
    QVBoxLayout* outer = Style::makeWindow(this, QStringLiteral("Locker"));
    auto* content = new QWidget(this);
    QVBoxLayout* column = Style::page(content);
    outer->addWidget(content);

    column->addWidget(Style::heading(QStringLiteral("Enter your recovery key"), content));
    column->addWidget(Style::body(reason.value_or(defaultReason), content));

    field_ = new QLineEdit(content);
    // Only a hint of the shape: the field has no mask or validator, so other text reaches the flow
    // too.
    field_->setPlaceholderText(QStringLiteral("XXXXX-XXXXX-XXXXX-XXXXX-XXXXX-XXXXX"));
    field_->setFont(Style::monospaced(17, QFont::Medium));
    Style::makeSensitive(field_);
    connect(field_, &QLineEdit::textEdited, &flow_, &RecoveryEntryFlow::setTyped);
    column->addWidget(field_);

    error_ = Style::callout(QString(), content);
    Style::makeRed(error_);
    column->addWidget(error_);

    // Chosen once, when the view is made; with no locker the keyring sentence is used.
    QLabel* keeping = Style::callout(
        flow_.locker() && flow_.locker()->context().enclave
            ? QStringLiteral("Tavelin seals the key for this computer, so after this your password opens it again.")
            : QStringLiteral("Tavelin keeps the key in your keyring, so after this your password opens it again."),
        content);
    Style::makeSecondary(keeping);
    column->addWidget(keeping);

    progress_ = new QProgressBar(content);
    // An empty range makes the bar a busy indicator with no percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(48, 8);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), content);
    cancel_->setAutoDefault(false);
    open_ = new QPushButton(QStringLiteral("Open Locker"), content);
    open_->setAutoDefault(false);
    Style::makeDefault(open_);
    // Cancel stays enabled during an attempt. It ends the window at once but does not stop the
    // attempt, whose own finish() is then ignored.
    connect(cancel_, &QPushButton::clicked, &flow_, [this] { flow_.finish(false); });
    connect(open_, &QPushButton::clicked, &flow_, &RecoveryEntryFlow::open);
    Style::addButtonRow(column, {progress_, cancel_, open_});

    connect(&flow_, &RecoveryEntryFlow::typedChanged, this, &RecoveryEntryView::showTyped);
    connect(&flow_, &RecoveryEntryFlow::errorChanged, this, &RecoveryEntryView::showError);
    connect(&flow_, &RecoveryEntryFlow::workingChanged, this, &RecoveryEntryView::showWorking);
    // The callback is moved into the connection and lives as long as it does; an empty one is
    // skipped.
    connect(&flow_, &RecoveryEntryFlow::finished, this, [finish = std::move(finish)](bool unlocked) {
        if (finish)
            finish(unlocked);
    });
    // The signals only tell of later changes, so the flow's present state is read here.
    showTyped();
    showError();
    showWorking();
    field_->setFocus();
}

void RecoveryEntryView::showTyped()
{
    // Skipped when equal, as after the user's own edit, so the cursor keeps its place.
    if (field_->text() != flow_.typed())
        field_->setText(flow_.typed());
    // Whether the locker can be opened depends on both the text and the running attempt, so
    // showWorking updates this button too.
    open_->setEnabled(flow_.canOpen());
}

void RecoveryEntryView::showError()
{
    error_->setText(flow_.error().value_or(QString()));
    // Hidden when there is no error, so the empty label takes no room in the column.
    error_->setVisible(flow_.error().has_value());
}

void RecoveryEntryView::showWorking()
{
    const bool working = flow_.working();
    // The text cannot be edited during an attempt. Disabling the field also takes its focus, which
    // is given back below once the attempt ends.
    field_->setEnabled(!working);
    progress_->setVisible(working);
    open_->setEnabled(flow_.canOpen());
    if (!working)
        field_->setFocus();
}

void RecoveryEntryView::keyPressEvent(QKeyEvent* event)
{
    // During an attempt the open button is disabled, so Return goes on to the base class while
    // Escape still cancels.
    if (Style::pressButton(event, cancel_, open_))
        return;
    QWidget::keyPressEvent(event);
}
