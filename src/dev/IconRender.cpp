#include "dev/IconRender.h"

#include "desktop/AppIcon.h"
#include "dev/ShotList.h"

#include <QDir>

namespace IconRender {
QString sizedName(int pixels)
{
    return QStringLiteral("icon-%1").arg(pixels);
}

bool render(const QString& folder)
{
    QDir().mkpath(folder);
    const QImage image = AppIcon::image(int(AppIcon::size.width()));
    ShotList printed(folder);
    printed.write(image, QStringLiteral("icon"));
    // The theme's sizes go beside it unlisted: the mode's one line names the icon itself.
    ShotList sizes(folder);
    if (!image.isNull()) {
        for (const int pixels : themeSizes)
            sizes.write(image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), sizedName(pixels));
    }
    printed.print();
    return printed.written().size() == 1 && sizes.written().size() == qsizetype(themeSizes.size());
}

} // namespace IconRender
