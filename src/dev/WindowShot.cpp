/*
 * Photographs a widget by showing it for real, letting its timers and paints run, and then
 * painting the window into an image instead of grabbing the screen.
 */
#include "dev/WindowShot.h"

#include "dev/RenderMode.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QTimer>
#include <QWidget>

namespace WindowShot {
namespace {

// Far from every screen, so that the window never shows where the user works.
constexpr QPoint offScreen{-4000, -4000};

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(settleMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QImage capture(std::unique_ptr<QWidget> view, QSize points)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setPalette(RenderMode::lightPalette());
    window.setAutoFillBackground(true);
    auto* layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the window the view's parent, so the view is deleted with it on return.
    layout->addWidget(view.release(), 0, 0);
    window.setFixedSize(points);
    window.move(offScreen);
    window.show();
    settle();

    QImage image(points * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // Set before painting, so that drawing is in points: 520 x 460 points fill 1040 x 920 pixels.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(window.palette().color(QPalette::Window));
    window.render(&image);
    window.hide();
    return image;
}

} // namespace WindowShot
