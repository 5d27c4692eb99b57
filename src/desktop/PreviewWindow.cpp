/*
 * Mirrors the controller in a top-level window: the controller's signals call the methods here,
 * which read path, content and shown state back from it instead of keeping copies. Text goes into
 * a child text widget; pictures, PDF pages and paper details are painted on the window itself
 * while that widget is hidden. Closing goes through the controller as well, and followShown()
 * takes the window down when the shown state changes.
 */
#include "desktop/PreviewWindow.h"

#include "files/QuickLookController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 128;
constexpr int margin = 16;

// A negative size means there is none to show; the empty text makes paintInfo() skip the row.
QString sizeText(qint64 size)
{
    return size < 0 ? QString() : QLocale().formattedDataSize(size);
}

// A count of 12 gives "Page 1 of 12"; 1 or less gives an empty text, and paintImage() then keeps
// the whole area for the picture.
QString pagesText(int count)
{
    return count > 1 ? QStringLiteral("Page 1 of %1").arg(count) : QString();
}

} // namespace

PreviewWindow::PreviewWindow(QuickLookController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , controller_(controller)
    , text_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Preview"));
    resize(defaultSize);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setFrameShape(QFrame::NoFrame);
    // Keys stay with the window, so Space and Escape always close it.
    text_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);

    connect(&controller_, &QuickLookController::pathChanged, this, &PreviewWindow::showContent);
    connect(&controller_, &QuickLookController::contentChanged, this, &PreviewWindow::showContent);
    connect(&controller_, &QuickLookController::shownChanged, this, &PreviewWindow::followShown);
    connect(&controller_, &QuickLookController::presented, this, &PreviewWindow::present);
    // Signals tell only of later changes, so what the controller already holds is taken over here.
    showContent();
    followShown();
}

void PreviewWindow::showContent()
{
    const PreviewContent& content = controller_.content();
    // Named after the paper from the start, also while it is still being read.
    const QString name = controller_.path() ? QFileInfo(*controller_.path()).fileName() : QString();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Preview") : name);
    const bool isText = content.kind == PreviewContent::Kind::text;
    if (isText)
        text_->setPlainText(content.textCut ? content.text + QStringLiteral("\n…") : content.text);
    else
        text_->clear();
    // The widget fills the whole window, so left visible it would cover what paintEvent() draws.
    text_->setVisible(isText);
    // One picture following another changes nothing in the text widget, so the repaint has to be
    // asked for.
    update();
}

void PreviewWindow::followShown()
{
    if (controller_.isShown()) {
        show();
        return;
    }
    // Read before hide(), because a hidden window is no longer the active one. If another window
    // has the keyboard by now, it keeps it.
    const bool hadKeyboard = isActiveWindow();
    hide();
    if (hadKeyboard && opener_ && opener_->isVisible())
        opener_->activateWindow();
}

void PreviewWindow::present()
{
    if (!controller_.isShown())
        return;
    // Noted before activateWindow() changes the active window. Presenting again while the preview
    // is in front keeps the earlier opener, and so does a moment when no window of the application
    // is active.
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        opener_ = active;
    show();
    raise();
    activateWindow();
}

void PreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Text is drawn by the child widget, so it needs no more than the background here, just like
    // no content.
    switch (controller_.content().kind) {
    case PreviewContent::Kind::image:
    case PreviewContent::Kind::pdf:
        paintImage(painter);
        break;
    case PreviewContent::Kind::info:
        paintInfo(painter);
        break;
    case PreviewContent::Kind::text:
    case PreviewContent::Kind::none:
        break;
    }
}

void PreviewWindow::paintImage(QPainter& painter)
{
    const PreviewContent& content = controller_.content();
    const QImage& image = content.image;
    QRect area = rect().adjusted(margin, margin, -margin, -margin);
    // The page line takes its strip off the bottom first, so the picture is fitted and centred in
    // what remains.
    if (const QString pages = pagesText(content.pageCount); !pages.isEmpty()) {
        const QRect line(area.left(), area.bottom() - fontMetrics().height(), area.width(), fontMetrics().height());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(line, Qt::AlignHCenter | Qt::TextSingleLine, pages);
        area.setBottom(line.top() - margin / 2);
    }
    QSize size = image.size();
    // Pictures are scaled down but not up. At 640 x 480 without a page line the area is 608 x 448:
    // a 1216 x 600 picture becomes 608 x 300, while a 300 x 200 one keeps its size.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void PreviewWindow::paintInfo(QPainter& painter)
{
    const PreviewContent& content = controller_.content();
    QIcon icon = QIcon::fromTheme(content.iconName);
    // A theme may lack the named icon; the file's own icon stands in.
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileInfo(content.path));
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    QRect iconRect(0, 0, iconSize, iconSize);
    // Raised by half its height, the icon ends near the window's middle and leaves the lower half
    // to the text.
    iconRect.moveCenter(QPoint(area.center().x(), area.center().y() - iconSize / 2));
    icon.paint(&painter, iconRect);

    // Names from files are drawn as plain text, never as rich text.
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    const int lineHeight = QFontMetrics(bold).height();
    QRect line(area.left(), iconRect.bottom() + margin, area.width(), lineHeight);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    // Cutting in the middle keeps both the start of a long name and its extension readable.
    painter.drawText(line, Qt::AlignHCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(content.name, Qt::ElideMiddle, area.width()));
    painter.setFont(font());
    for (const QString& detail : {content.kindName, sizeText(content.size)}) {
        if (detail.isEmpty())
            continue;
        // Moves down by the height of the row above, which is the taller bold one the first time.
        // Skipped details do not move the line, so they leave no gap.
        line.translate(0, line.height() + 4);
        line.setHeight(fontMetrics().height());
        painter.drawText(line, Qt::AlignHCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(detail, Qt::ElideRight, area.width()));
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        controller_.hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // Without this the controller would still count the preview as shown after the window was
    // closed.
    controller_.hide();
    event->accept();
}
