#include "files/PreviewContent.h"
#include "files/PreviewWindow.h"
#include "files/QuickLookController.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PreviewTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString picture(const QString& name, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(PreviewTest, LoadsPicturesTextsAndDetails)
{
    const PreviewContent image = PreviewContent::load(picture(QStringLiteral("small.png"), {40, 30}, Qt::red));
    EXPECT_EQ(image.kind, PreviewContent::Kind::image);
    EXPECT_EQ(image.image.size(), QSize(40, 30));

    const PreviewContent large = PreviewContent::load(picture(QStringLiteral("large.png"), {4000, 1000}, Qt::blue));
    EXPECT_EQ(large.kind, PreviewContent::Kind::image);
    EXPECT_EQ(large.image.size(), QSize(1600, 400));

    const PreviewContent text = PreviewContent::load(write(QStringLiteral("note.txt"), "Shopping list\nmilk\n"));
    EXPECT_EQ(text.kind, PreviewContent::Kind::text);
    EXPECT_EQ(text.text, QStringLiteral("Shopping list\nmilk\n"));
    EXPECT_FALSE(text.textCut);

    const PreviewContent huge = PreviewContent::load(write(QStringLiteral("huge.txt"), QByteArray(PreviewContent::maxTextBytes * 3, 'a')));
    EXPECT_EQ(huge.kind, PreviewContent::Kind::text);
    EXPECT_TRUE(huge.textCut);
    EXPECT_EQ(huge.text.size(), PreviewContent::maxTextBytes);

    const PreviewContent fake = PreviewContent::load(write(QStringLiteral("fake.png"), "not a picture at all"));
    EXPECT_EQ(fake.kind, PreviewContent::Kind::info);

    const PreviewContent other = PreviewContent::load(write(QStringLiteral("report.pdf"), "%PDF-1.4\n" + QByteArray(2039, 'x')));
    EXPECT_EQ(other.kind, PreviewContent::Kind::info);
    EXPECT_EQ(other.name, QStringLiteral("report.pdf"));
    EXPECT_EQ(other.size, 2048);
    EXPECT_FALSE(other.kindName.isEmpty());
    EXPECT_FALSE(other.iconName.isEmpty());

    const PreviewContent folderContent = PreviewContent::load(folder.path());
    EXPECT_EQ(folderContent.kind, PreviewContent::Kind::info);
    EXPECT_EQ(folderContent.size, -1);

    const PreviewContent missing = PreviewContent::load(folder.filePath(QStringLiteral("gone.txt")));
    EXPECT_EQ(missing.kind, PreviewContent::Kind::info);
    EXPECT_EQ(missing.name, QStringLiteral("gone.txt"));
}

TEST_F(PreviewTest, ToggleShowsSwitchesAndHides)
{
    const QString a = write(QStringLiteral("a.txt"), "a");
    const QString b = write(QStringLiteral("b.txt"), "b");
    QuickLookController controller;
    QSignalSpy presented(&controller, &QuickLookController::presented);
    QSignalSpy shown(&controller, &QuickLookController::shownChanged);
    EXPECT_FALSE(controller.path());

    controller.toggle(a);
    EXPECT_TRUE(controller.isShown());
    EXPECT_EQ(controller.path(), a);
    EXPECT_EQ(presented.count(), 1);

    controller.toggle(b);
    EXPECT_TRUE(controller.isShown()) << "another paper switches without closing";
    EXPECT_EQ(controller.path(), b);
    EXPECT_EQ(presented.count(), 2);
    EXPECT_EQ(shown.count(), 1);

    controller.toggle(b);
    EXPECT_FALSE(controller.isShown());
    EXPECT_EQ(controller.path(), b) << "the last paper is kept";

    controller.toggle(b);
    EXPECT_TRUE(controller.isShown()) << "the same paper shows again while hidden";
    EXPECT_EQ(presented.count(), 3);

    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().kind == PreviewContent::Kind::text; }, 5000));
    EXPECT_EQ(controller.content().text, QStringLiteral("b"));
}

TEST_F(PreviewTest, WindowFollowsTheControllerAndClosesWithSpaceOrEscape)
{
    const QString red = picture(QStringLiteral("red.png"), {60, 60}, Qt::red);
    QuickLookController controller;
    PreviewWindow window(controller);
    EXPECT_FALSE(window.isVisible());

    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        controller.toggle(red);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().kind == PreviewContent::Kind::image; }, 5000));
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(shot.rect().center())), QColor(Qt::red));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("red.png"));

        QTest::keyClick(&window, key);
        EXPECT_FALSE(controller.isShown());
        EXPECT_FALSE(window.isVisible());
    }

    controller.toggle(red);
    window.close();
    EXPECT_FALSE(controller.isShown());
}

TEST_F(PreviewTest, WindowShowsTextAndDetails)
{
    const QString text = write(QStringLiteral("t.txt"), "<b>plain</b> text");
    const QString other = write(QStringLiteral("x.pdf"), "%PDF-1.4");
    QuickLookController controller;
    PreviewWindow window(controller);
    controller.toggle(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().kind == PreviewContent::Kind::text; }, 5000));
    window.grab();

    controller.toggle(other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.content().kind == PreviewContent::Kind::info; }, 5000));
    const QImage shot = window.grab().toImage();
    const QRgb background = shot.pixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            drawn += shot.pixel(x, y) != background;
    EXPECT_GT(drawn, 50) << "name, kind and size are drawn";
}

} // namespace
