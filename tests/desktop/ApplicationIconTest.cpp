#include "desktop/AppIcon.h"
#include "desktop/ApplicationIcon.h"

#include "ImageDifference.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The icon theme's search paths and name for one test, put back after it.
class ThemeSwap {
public:
    ThemeSwap(const QString& folder, const QString& name)
    {
        QIcon::setThemeSearchPaths({folder});
        QIcon::setThemeName(name);
    }
    ~ThemeSwap()
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }

private:
    QStringList paths_ = QIcon::themeSearchPaths();
    QString name_ = QIcon::themeName();
};

QImage at(const QIcon& icon, int pixels)
{
    return icon.pixmap(QSize(pixels, pixels), 1).toImage().convertToFormat(QImage::Format_ARGB32);
}

QList<QSize> squares()
{
    QList<QSize> sizes;
    for (const int pixels : ApplicationIcon::drawnSizes)
        sizes.append(QSize(pixels, pixels));
    return sizes;
}

} // namespace

TEST(ApplicationIcon, WithoutAThemeIconTheApplicationsPictureIsDrawnInEverySize)
{
    const QTemporaryDir empty;
    const ThemeSwap theme(empty.path(), QStringLiteral("hicolor"));
    const QIcon icon = ApplicationIcon::make(QStringLiteral("app.tavelin.Missing"));
    EXPECT_EQ(icon.availableSizes(), squares());
    const QImage full = AppIcon::image(1024);
    for (const int pixels : {16, 48, 256}) {
        SCOPED_TRACE(pixels);
        const QImage want = full.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(at(icon, pixels), want), 4) << "the same picture as the render tool's";
        EXPECT_EQ(qAlpha(at(icon, pixels).pixel(0, 0)), 0) << "a transparent margin";
        EXPECT_EQ(qAlpha(at(icon, pixels).pixel(pixels / 2, pixels / 2)), 255);
    }
}

TEST(ApplicationIcon, TheThemesIconComesFirstInTheSameSizes)
{
    const QTemporaryDir themes;
    const QString folder = themes.filePath(QStringLiteral("hicolor/512x512/apps"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.filePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=512x512/apps\n\n[512x512/apps]\nSize=512\nType=Fixed\n");
    index.close();
    QImage red(512, 512, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("/app.tavelin.Themed.png")));

    const ThemeSwap theme(themes.path(), QStringLiteral("hicolor"));
    const QIcon icon = ApplicationIcon::make(QStringLiteral("app.tavelin.Themed"));
    EXPECT_EQ(icon.availableSizes(), squares()) << "no window carries the theme's 512-pixel picture";
    EXPECT_EQ(at(icon, 32).pixel(16, 16), qRgb(255, 0, 0));
}
