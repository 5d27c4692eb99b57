/*
 * Shows the controller's current content and follows its shown state. The controller's signals
 * drive everything: new content refills or hides the text view and asks for a repaint, and a
 * change of the shown state sets the visibility. A text is shown by the child view, while pictures
 * and details are painted on the window itself. Keys and the close button go back to the
 * controller, so that it stays the one place that knows whether the preview is open.
 */
#include "files/PreviewWindow.h"

#include "files/QuickLookController.h"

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

// Empty for a negative size (a folder, say), which paintInfo then skips as a line.
QString sizeText(qint64 size)
{
    return size < 0 ? QString() : QLocale().formattedDataSize(size);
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

    connect(&controller_, &QuickLookController::contentChanged, this, &PreviewWindow::showContent);
    connect(&controller_, &QuickLookController::shownChanged, this, &PreviewWindow::followShown);
    connect(&controller_, &QuickLookController::presented, this, &PreviewWindow::present);
    // Signals sent before the connections above are not repeated, so the present state is taken
    // over by hand.
    showContent();
    followShown();
}

void PreviewWindow::showContent()
{
    const PreviewContent& content = controller_.content();
    setWindowTitle(content.name.isEmpty() ? QStringLiteral("Preview") : content.name);
    const bool isText = content.kind == PreviewContent::Kind::text;
    // The ellipsis on a line of its own marks a text that was cut; it is added for the view only,
    // not to the content.
    if (isText)
        text_->setPlainText(content.textCut ? content.text + QStringLiteral("\n…") : content.text);
    else
        text_->clear();
    // The view fills the whole window, so it has to be hidden for the painting beneath to be seen.
    text_->setVisible(isText);
    update();
}

void PreviewWindow::followShown()
{
    setVisible(controller_.isShown());
}

void PreviewWindow::present()
{
    // Without this test, show() could bring up a window that the controller holds to be hidden.
    if (!controller_.isShown())
        return;
    show();
    raise();
    activateWindow();
}

void PreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    switch (controller_.content().kind) {
    case PreviewContent::Kind::image:
        paintImage(painter);
        break;
    case PreviewContent::Kind::info:
        paintInfo(painter);
        break;
    // Nothing to paint: the child view draws a text by itself.
    case PreviewContent::Kind::text:
    case PreviewContent::Kind::none:
        break;
    }
}

void PreviewWindow::paintImage(QPainter& painter)
{
    const QImage& image = controller_.content().image;
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    QSize size = image.size();
    // Only shrinks: at the default 640x480 the area is 608x448, where a 1600x1200 picture is drawn
    // at 597x448 and a 100x100 one keeps its size.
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
    // The theme may lack the type's icon, so the platform's icon for the file itself stands in.
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileInfo(content.path));
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    QRect iconRect(0, 0, iconSize, iconSize);
    // Raised by half its height, the icon ends at the middle of the area and leaves the lower half
    // to the text. At 640x480 it covers y 112 to 239, and the name starts at 255.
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
    painter.drawText(line, Qt::AlignHCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(content.name, Qt::ElideMiddle, area.width()));
    painter.setFont(font());
    for (const QString& detail : {content.kindName, sizeText(content.size)}) {
        if (detail.isEmpty())
            continue;
        // Moved before the height changes: the first step down is measured by the bold name's
        // height, the next by the plain font's.
        line.translate(0, line.height() + 4);
        line.setHeight(fontMetrics().height());
        painter.drawText(line, Qt::AlignHCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(detail, Qt::ElideRight, area.width()));
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        // The window does not hide itself here; followShown does so when the controller reports
        // the change.
        controller_.hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // Told as well when the window manager closes the window, or the controller would go on taking
    // it as shown.
    controller_.hide();
    event->accept();
}
