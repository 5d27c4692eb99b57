#include "desktop/ApplicationIcon.h"

#include "desktop/AppIcon.h"

#include <QPixmap>

namespace ApplicationIcon {

QIcon make(const QString& themeName)
{
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return drawn();
}

QIcon drawn()
{
    const QImage largest = AppIcon::image(drawnSizes.back());
    QIcon icon;
    if (largest.isNull())
        return icon;
    for (const int pixels : drawnSizes)
        icon.addPixmap(QPixmap::fromImage(largest.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

} // namespace ApplicationIcon
