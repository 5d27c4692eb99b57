#include "desktop/ApplicationIcon.h"

#include "desktop/AppIcon.h"

#include <QPixmap>

#include <functional>

namespace ApplicationIcon {
namespace {

// An icon holding exactly drawnSizes, each made once: a theme's icon may hold far larger
// pictures, and every window would carry all of them in its icon property.
QIcon inSizes(const std::function<QPixmap(int pixels)>& at)
{
    QIcon icon;
    for (const int pixels : drawnSizes) {
        const QPixmap pixmap = at(pixels);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon make(const QString& themeName)
{
    if (!QIcon::hasThemeIcon(themeName))
        return drawn();
    const QIcon theme = QIcon::fromTheme(themeName);
    return inSizes([&](int pixels) { return theme.pixmap(QSize(pixels, pixels), 1); });
}

QIcon drawn()
{
    const QImage largest = AppIcon::image(drawnSizes.back());
    if (largest.isNull())
        return {};
    return inSizes([&](int pixels) {
        return QPixmap::fromImage(largest.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
}

} // namespace ApplicationIcon
