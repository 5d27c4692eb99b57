/*
 * Shows a PasswordFlow and passes the user's input back to it. Edits and clicks go to the flow's
 * slots; the flow changes its state and signals, and the matching show method reads the new state
 * into the widgets. The widgets are therefore never the source of truth, and the flow must outlive
 * the view, which keeps a reference to it.
 */
#include "locker/PasswordView.h"

#include "locker/LockerWindowStyle.h"
#include "locker/PasswordFlow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Style = LockerWindowStyle;

PasswordView::PasswordView(PasswordFlow& flow, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
{
    QVBoxLayout* outer = Style::makeWindow(this, QStringLiteral("Tavelin"));
    auto* content = new QWidget(this);
    QVBoxLayout* column = Style::page(content);
    outer->addWidget(content);

    heading_ = Style::heading(QString(), content);
    column->addWidget(heading_);
    messages_ = new QVBoxLayout;
    messages_->setContentsMargins(0, 0, 0, 0);
    messages_->setSpacing(4);
    column->addLayout(messages_);

    questionRow_ = new QWidget(content);
    auto* row = new QHBoxLayout(questionRow_);
    row->setContentsMargins(0, 0, 0, 0);
    questionText_ = Style::body(QString(), questionRow_);
    // The prompt stays on one line, and the field beside it takes the rest of the row.
    questionText_->setWordWrap(false);
    field_ = new QLineEdit(questionRow_);
    Style::makeSensitive(field_);
    row->addWidget(questionText_);
    row->addWidget(field_, 1);
    column->addWidget(questionRow_);
    // textEdited fires for the user's edits only, so the setText in showTyped does not come back
    // to the flow.
    connect(field_, &QLineEdit::textEdited, &flow_, &PasswordFlow::setTyped);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), content);
    cancel_->setAutoDefault(false);
    ok_ = new QPushButton(QStringLiteral("OK"), content);
    ok_->setAutoDefault(false);
    Style::makeDefault(ok_);
    connect(cancel_, &QPushButton::clicked, &flow_, &PasswordFlow::cancel);
    connect(ok_, &QPushButton::clicked, &flow_, &PasswordFlow::submit);
    Style::addButtonRow(column, {cancel_, ok_});

    connect(&flow_, &PasswordFlow::reasonChanged, this, &PasswordView::showReason);
    connect(&flow_, &PasswordFlow::messagesChanged, this, &PasswordView::showMessages);
    connect(&flow_, &PasswordFlow::questionChanged, this, &PasswordView::showQuestion);
    connect(&flow_, &PasswordFlow::typedChanged, this, &PasswordView::showTyped);
    connect(&flow_, &PasswordFlow::shownChanged, this, &PasswordView::showShown);
    // Signals report changes only, so a flow already in the middle of a check is read once here.
    // showShown comes last, when the contents are in place.
    showReason();
    showMessages();
    showQuestion();
    showTyped();
    showShown();
}

QString PasswordView::headingFor(const QString& reason)
{
    return QStringLiteral("Tavelin wants to %1.").arg(reason);
}

void PasswordView::showReason()
{
    heading_->setText(headingFor(flow_.reason()));
}

void PasswordView::showMessages()
{
    // takeAt gives up the layout item but not its widget, so both are deleted before the list is
    // built anew.
    while (QLayoutItem* item = messages_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PasswordFlow::Message& message : flow_.messages()) {
        QLabel* line = Style::body(message.text, questionRow_->parentWidget());
        if (message.kind == PasswordFlow::Kind::error)
            Style::makeRed(line);
        messages_->addWidget(line);
    }
}

void PasswordView::showQuestion()
{
    const std::optional<PasswordFlow::Question>& question = flow_.question();
    // Without a question the row hides and OK is disabled, so Return does nothing while only
    // messages show.
    questionRow_->setVisible(question.has_value());
    ok_->setEnabled(question.has_value());
    if (!question)
        return;
    questionText_->setText(question->text);
    questionText_->setVisible(!question->text.isEmpty());
    field_->setEchoMode(question->secret ? QLineEdit::Password : QLineEdit::Normal);
    // This replaces all the hints, so it must come before the hidden-text hint is added. It also
    // drops that hint when a plain question follows a secret one.
    Style::makeSensitive(field_);
    if (question->secret)
        field_->setInputMethodHints(field_->inputMethodHints() | Qt::ImhHiddenText);
    field_->setFocus();
}

void PasswordView::showTyped()
{
    // Setting equal text would move the cursor to the end after each keystroke in the middle.
    if (field_->text() != flow_.typed())
        field_->setText(flow_.typed());
}

void PasswordView::showShown()
{
    if (!flow_.isShown()) {
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
    // The flow sets the question before it asks to be shown, so showQuestion may have run while
    // the window was hidden; the focus is asked for again now.
    if (flow_.question())
        field_->setFocus();
}

// This is a plain QWidget, not a QDialog, so Return and Escape reach the buttons only through
// here.
void PasswordView::keyPressEvent(QKeyEvent* event)
{
    if (Style::pressButton(event, cancel_, ok_))
        return;
    QWidget::keyPressEvent(event);
}

void PasswordView::closeEvent(QCloseEvent* event)
{
    // cancel() hides the window through shownChanged. When the flow is not shown there is nothing
    // to dismiss, and the check is not marked as dismissed.
    if (flow_.isShown())
        flow_.cancel();
    event->accept();
}
