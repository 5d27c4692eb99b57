/*
 * Builds the feedback form and the thank-you page once and then shows one of them, depending on
 * the stage of the flow. What the user enters goes to the flow, and the flow's change signals come
 * back to the show methods, which update the widgets. Those methods write to an input only when
 * its content differs, which keeps the cursor in place and stops the two directions from chasing
 * each other. Sending and the outcome are likewise seen only through the flow's stage. The pages
 * must be built before any show method runs, since these use the widget pointers without checking
 * them, apart from send_.
 */
#include "windows/FeedbackView.h"

#include "draw/PaintedPixmap.h"
#include "locker/LockerWindowStyle.h"
#include "release/Feedback.h"
#include "release/FeedbackFlow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LockerWindowStyle;

namespace {

constexpr int iconSize = 52;
constexpr int messageHeight = 150;
// Left margin of the line under the checkbox, setting it in from the box's own edge.
constexpr int detailsIndent = 20;
constexpr int checkmarkSize = 40;
constexpr QColor green{0x34, 0xA8, 0x53};

// The application's icon, when it has one.
QLabel* appIcon(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The size is fixed even without an icon, so the titles beside it keep their position.
    label->setFixedSize(iconSize, iconSize);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        label->setPixmap(icon.pixmap(QSize(iconSize, iconSize), label->devicePixelRatioF()));
    return label;
}

// A filled green circle with a white tick.
QLabel* checkmark(QWidget* parent)
{
    const QPixmap pixmap = paintedPixmap(QSizeF(checkmarkSize, checkmarkSize), parent->devicePixelRatioF(), [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        // One unit is left free on each side, so the circle runs from 1 to 39 and its smoothed
        // edge is not cut off by the 40-unit pixmap.
        painter.drawEllipse(QRectF(1, 1, checkmarkSize - 2, checkmarkSize - 2));
        QPainterPath tick;
        // The tick spans 11.5 to 28.5 across and 14 to 26.5 down, which centres it at about (20,
        // 20). The points are absolute, so they have to be changed along with checkmarkSize.
        tick.moveTo(11.5, 20.5);
        tick.lineTo(17.5, 26.5);
        tick.lineTo(28.5, 14);
        painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    });
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    // The picture carries no text, so a screen reader needs this name.
    label->setAccessibleName(QStringLiteral("Sent"));
    return label;
}

QPushButton* button(const QString& title, QWidget* parent)
{
    auto* result = new QPushButton(title, parent);
    // Inside a QDialog, push buttons are auto-default and would compete for Return. Here
    // keyPressEvent picks the button that Return presses.
    result->setAutoDefault(false);
    return result;
}

} // namespace

// The flow and the workspace are held by reference and must outlive the view. The close function
// is called without a check, so it must not be empty.
FeedbackView::FeedbackView(FeedbackFlow& flow, Close close, Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
    , close_(std::move(close))
    , workspace_(workspace)
{
    QVBoxLayout* outer = Style::makeWindow(this, title);
    form_ = makeForm();
    sent_ = makeSent();
    outer->addWidget(form_);
    outer->addWidget(sent_);

    // These connections report later changes only, which is why the show methods are also called
    // by hand below to bring in the state the flow already has.
    connect(&flow_, &FeedbackFlow::messageChanged, this, &FeedbackView::showMessage);
    connect(&flow_, &FeedbackFlow::emailChanged, this, [this] {
        if (email_->text() != flow_.email())
            email_->setText(flow_.email());
    });
    connect(&flow_, &FeedbackFlow::includeDetailsChanged, this, &FeedbackView::showDetails);
    connect(&flow_, &FeedbackFlow::stageChanged, this, &FeedbackView::showStage);
    showMessage();
    email_->setText(flow_.email());
    showDetails();
    showStage();
    editor_->setFocus();
}

// Creates the widgets that the show methods fill later. The failure row and the spinner are made
// here as well, and showStage decides when they are visible.
QWidget* FeedbackView::makeForm()
{
    auto* form = new QWidget(this);
    QVBoxLayout* column = Style::page(form);

    auto* header = new QHBoxLayout;
    header->setSpacing(Style::spacing);
    header->addWidget(appIcon(form), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(Style::heading(title, form));
    QLabel* introLabel = Style::body(intro, form);
    Style::makeSecondary(introLabel);
    titles->addWidget(introLabel);
    header->addLayout(titles, 1);
    column->addLayout(header);

    editor_ = new QPlainTextEdit(form);
    editor_->setPlaceholderText(messagePlaceholder);
    editor_->setFixedHeight(messageHeight);
    // Tab moves on to the email field instead of inserting a tab character, so the form can be
    // walked through by keyboard.
    editor_->setTabChangesFocus(true);
    editor_->setAccessibleName(QStringLiteral("Message"));
    connect(editor_, &QPlainTextEdit::textChanged, this, &FeedbackView::edited);
    column->addWidget(editor_);

    email_ = new QLineEdit(form);
    email_->setPlaceholderText(emailPlaceholder);
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // textEdited fires for the user's typing but not for setText, so an address put in from the
    // flow is not sent back to it.
    connect(email_, &QLineEdit::textEdited, &flow_, &FeedbackFlow::setEmail);
    column->addWidget(email_);

    auto* detailsColumn = new QVBoxLayout;
    detailsColumn->setSpacing(3);
    details_ = new QCheckBox(detailsSwitch, form);
    // toggled fires for setChecked too. When showDetails sets the box, the flow is merely handed
    // the value it already holds.
    connect(details_, &QCheckBox::toggled, &flow_, &FeedbackFlow::setIncludeDetails);
    detailsColumn->addWidget(details_);
    detailsLine_ = Style::callout(QString(), form);
    Style::makeSecondary(detailsLine_);
    detailsLine_->setContentsMargins(detailsIndent, 0, 0, 0);
    detailsColumn->addWidget(detailsLine_);
    column->addLayout(detailsColumn);

    failure_ = new QWidget(form);
    auto* failureRow = new QHBoxLayout(failure_);
    failureRow->setContentsMargins(0, 0, 0, 0);
    failureText_ = Style::callout(QString(), failure_);
    Style::makeRed(failureText_);
    failureRow->addWidget(failureText_, 1, Qt::AlignTop);
    QPushButton* failureMail = button(emailInstead, failure_);
    connect(failureMail, &QPushButton::clicked, this, &FeedbackView::compose);
    failureRow->addWidget(failureMail, 0, Qt::AlignTop);
    // A wrapping label beside a button gets its height only from a width of its own.
    failureText_->setFixedWidth(Style::column - failureMail->sizeHint().width() - Style::spacing);
    // The label's fixed width above was reckoned with this same spacing: column width less button
    // width less one gap. A different value here would make the row too wide or too narrow.
    failureRow->setSpacing(Style::spacing);
    column->addWidget(failure_);

    QLabel* captionLabel = Style::callout(caption(flow_.site().contactAddress), form);
    Style::makeSecondary(captionLabel);
    // Lets the user select and copy the contact address.
    captionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(captionLabel);

    column->addSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    spinner_ = new QProgressBar(form);
    // An empty range turns the bar into a busy indicator, as the progress of a post is not known.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(32, 8);
    buttons->addWidget(spinner_);
    cancel_ = button(QStringLiteral("Cancel"), form);
    connect(cancel_, &QPushButton::clicked, this, [this] { close_(); });
    buttons->addWidget(cancel_);
    // Without a web site the form can only hand over to the mail app.
    if (flow_.site().posts()) {
        // Just one of send_ and mail_ is created and the other stays null. The rest of the class
        // tests send_ to tell which form it has.
        send_ = button(QStringLiteral("Send"), form);
        Style::makeDefault(send_);
        // The task object is dropped when the lambda returns, so the click does not wait for the
        // post. Progress and result arrive through stageChanged. The lambda captures the flow and
        // not the view.
        connect(send_, &QPushButton::clicked, &flow_, [flow = &flow_] { QCoro::Task<> sending = flow->submit(); });
        buttons->addWidget(send_);
    } else {
        mail_ = button(emailInstead, form);
        Style::makeDefault(mail_);
        connect(mail_, &QPushButton::clicked, this, &FeedbackView::compose);
        buttons->addWidget(mail_);
    }
    column->addLayout(buttons);
    return form;
}

// The reply line starts empty, because the address is known only once the post has gone; showStage
// fills it in then.
QWidget* FeedbackView::makeSent()
{
    auto* sent = new QWidget(this);
    QVBoxLayout* column = Style::page(sent);
    column->setSpacing(12);
    column->setContentsMargins(0, 12, 0, 12);
    column->addWidget(checkmark(sent), 0, Qt::AlignHCenter);
    QLabel* heading = Style::heading(thanks, sent);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    sentText_ = Style::body(QString(), sent);
    sentText_->setAlignment(Qt::AlignHCenter);
    Style::makeSecondary(sentText_);
    column->addWidget(sentText_);
    column->addSpacing(6);
    done_ = button(QStringLiteral("Done"), sent);
    Style::makeDefault(done_);
    connect(done_, &QPushButton::clicked, this, [this] { close_(); });
    column->addWidget(done_, 0, Qt::AlignHCenter);
    return sent;
}

// filesNote ends with a full stop, so the added sentence brings its own leading space. Without an
// address the note stands alone.
QString FeedbackView::caption(const QString& contactAddress)
{
    if (contactAddress.isEmpty())
        return filesNote;
    return filesNote + QStringLiteral(" You can also write to ") + contactAddress + u'.';
}

// The longer text opens with the same sentence as onItsWay, so a change of wording belongs in both
// places.
QString FeedbackView::sentText(const std::optional<QString>& email)
{
    if (!email)
        return onItsWay;
    return QStringLiteral("It’s on its way to us. We’ll reply to ") + *email + u'.';
}

// Sets every stage-dependent widget afresh on each call, so it does not matter which stage came
// before. After a failure the form is back with its text intact and its inputs enabled.
void FeedbackView::showStage()
{
    const FeedbackFlow::Stage& stage = flow_.stage();
    const bool sending = stage.kind == FeedbackFlow::Stage::sending;
    const bool sent = stage.kind == FeedbackFlow::Stage::sent;
    form_->setVisible(!sent);
    sent_->setVisible(sent);
    // The inputs are locked while a post is under way, so the form cannot drift from what is being
    // sent.
    editor_->setEnabled(!sending);
    email_->setEnabled(!sending);
    details_->setEnabled(!sending);
    spinner_->setVisible(sending);
    failure_->setVisible(stage.kind == FeedbackFlow::Stage::failed);
    failureText_->setText(stage.text);
    // The window takes its size from size hints, which know nothing of wrapping at a set width.
    // An empty label has no height for a width (-1).
    failureText_->setMinimumHeight(std::max(0, failureText_->heightForWidth(failureText_->maximumWidth())));
    // Null on the mail-only form. On the other, the flow alone decides whether sending is
    // possible.
    if (send_)
        send_->setEnabled(flow_.canSend());
    if (sent) {
        sentText_->setText(sentText(flow_.post().email));
        // The form that held the focus is now hidden, so the focus is moved to the one button
        // left.
        done_->setFocus();
    }
}

// While the user types, the editor already matches the flow and is left alone. Calling
// setPlainText then would send the cursor to the start and clear the undo history. The Send button
// is updated in either case, since the message can affect canSend.
void FeedbackView::showMessage()
{
    if (editor_->toPlainText() != flow_.message())
        editor_->setPlainText(flow_.message());
    if (send_)
        send_->setEnabled(flow_.canSend());
}

void FeedbackView::showDetails()
{
    // The comparison covers only the box. The line below is always rewritten, because it depends
    // on the switch even when the user has already toggled the box.
    if (details_->isChecked() != flow_.includeDetails())
        details_->setChecked(flow_.includeDetails());
    detailsLine_->setText(flow_.includeDetails() ? flow_.details() : detailsOff);
}

// The editor's text goes to the flow, kept to the form's limit.
void FeedbackView::edited()
{
    const QString typed = editor_->toPlainText();
    const QString kept = FeedbackFlow::firstCharacters(typed, FeedbackFlow::maxCharacters);
    if (kept != typed) {
        // setPlainText fires textChanged, so this method runs again inside the call, finds the
        // text within the limit and passes it to the flow. With one character too many, the outer
        // run cuts it, the inner run stores it, and the outer run then only places the cursor and
        // returns.
        editor_->setPlainText(kept);
        editor_->moveCursor(QTextCursor::End);
        return;
    }
    flow_.setMessage(kept);
}

// Serves both mail buttons, the one in the failure row and the one that replaces Send. Without a
// clipboard nothing is done.
void FeedbackView::compose()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        Feedback::compose(flow_.site(), workspace_, *clipboard);
}

// Sees only keys that the focused child has not used, so Return in the message editor still starts
// a new line.
void FeedbackView::keyPressEvent(QKeyEvent* event)
{
    const bool sent = flow_.stage().kind == FeedbackFlow::Stage::sent;
    // The keypad flag is ignored, but any other modifier counts: plain Escape closes the window,
    // while Shift+Escape goes on to the handling below.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        close_();
        return;
    }
    // The main button depends on the page and the form: Done after sending, otherwise Send, or the
    // mail button where there is no Send.
    if (Style::pressButton(event, cancel_, sent ? done_ : (send_ ? send_ : mail_)))
        return;
    QWidget::keyPressEvent(event);
}
