/*
 * Drives the preview window through its controller: a test toggles a path, turns the event loop
 * until the content has the expected kind, then looks at the title, the child widgets or the
 * grabbed pixels. Key presses and close() go the other way, in at the window, and their effect is
 * checked at the controller. Content may come after toggle() has returned, so loaded() stands
 * before every look at pixels or text.
 */
#include "desktop/PreviewWindow.h"
#include "files/PreviewContent.h"
#include "files/QuickLookController.h"

#include "../files/Scratch.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window over a controller of its own, and papers in a folder of the test's own.
class PreviewWindowTest : public ::testing::Test {
protected:
    // Waits at most 5 seconds; false means the kind never came. Only the kind is compared, so
    // content left by an earlier toggle would pass too if it had the same kind.
    bool loaded(PreviewContent::Kind kind)
    {
        return QTest::qWaitFor([&] { return controller.content().kind == kind; }, 5000);
    }

    // How many sampled pixels differ from the window's corner.
    int drawn()
    {
        const QImage shot = window.grab().toImage();
        const QRgb background = shot.pixel(2, 2);
        int count = 0;
        // Every second pixel each way, a quarter of them all: a count of 50 stands for about 200
        // differing pixels.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                count += shot.pixel(x, y) != background;
        return count;
    }

    Scratch folder;
    // Declared before the window that is built on it: members go in reverse order, so the window
    // is destroyed while its controller still lives.
    QuickLookController controller;
    PreviewWindow window{controller};
};

TEST_F(PreviewWindowTest, FollowsTheControllerAndClosesWithSpaceOrEscape)
{
    const QString red = folder.picture(QStringLiteral("red.png"), {60, 60}, Qt::red);
    EXPECT_FALSE(window.isVisible());

    // Each round starts with the preview hidden, at first as built and then by the key press
    // before, so the same toggle shows it both times.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        controller.toggle(red);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isWindow());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("red.png")) << "named after the paper while it is read";
        EXPECT_TRUE(loaded(PreviewContent::Kind::image));
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(shot.rect().center())), QColor(Qt::red));

        QTest::keyClick(&window, key);
        EXPECT_FALSE(controller.isShown());
        EXPECT_FALSE(window.isVisible());
    }

    controller.toggle(red);
    // Closing the window without a key has to reach the controller too, or it would go on
    // reporting a preview that is gone.
    window.close();
    EXPECT_FALSE(controller.isShown());
}

TEST_F(PreviewWindowTest, ShowsTextAsPlainTextAPdfsPageAndTheDetailsOfTheRest)
{
    controller.toggle(folder.write(QStringLiteral("t.txt"), "<b>plain</b> text"));
    EXPECT_TRUE(loaded(PreviewContent::Kind::text));
    bool plain = false;
    // Looks for the text by property, so the widget's class does not matter; a child without
    // plainText gives an empty string and cannot match.
    for (const QWidget* child : window.findChildren<QWidget*>())
        plain |= child->isVisibleTo(&window) && child->property("plainText").toString() == QStringLiteral("<b>plain</b> text");
    EXPECT_TRUE(plain) << "the markup is shown as it is written";

    controller.toggle(folder.pdf(QStringLiteral("scan.pdf")));
    EXPECT_TRUE(loaded(PreviewContent::Kind::pdf));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("scan.pdf"));
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.rect().center())), QColor(Qt::black)) << "the page, scaled into the window";

    controller.toggle(folder.write(QStringLiteral("x.bin"), QByteArray(3000, '\x01')));
    EXPECT_TRUE(loaded(PreviewContent::Kind::info));
    EXPECT_GT(drawn(), 50) << "icon, name, kind and size are drawn";
}

TEST_F(PreviewWindowTest, ComesToTheFrontAndGivesTheKeyboardBackToTheWindowItCameFrom)
{
    const QString paper = folder.write(QStringLiteral("a.txt"), "a");
    QWidget opener;
    opener.resize(200, 200);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));

    controller.toggle(paper);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the preview takes the keyboard";
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&opener)) << "and gives it back when it closes";

    // Hidden from elsewhere while another window has the keyboard: that window keeps it.
    controller.toggle(paper);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    controller.hide();
    EXPECT_FALSE(window.isVisible());
    // Lets an activation set off by the hiding take effect first; without this the check could
    // pass before the keyboard had moved.
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.isActiveWindow());
}

} // namespace
