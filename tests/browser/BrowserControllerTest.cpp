#include "browser/BrowserController.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"

#include "../cabinet/model/ModelFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

class BrowserControllerTest : public ModelFixture {
protected:
    void SetUp() override
    {
        // The offscreen platform's one screen.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    }

    std::optional<QRectF> anchor = QRectF(10, 20, 364, 506.5);
    BrowserController controller{*model, [this] { return anchor; }};
};

TEST_F(BrowserControllerTest, ShowingPlacesTheWindowBesideTheCabinetOnlyWhenItWasHidden)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    reload();
    BrowserPanel& panel = controller.panel();
    EXPECT_EQ(panel.size(), QSize(520, 460));
    EXPECT_EQ(panel.minimumSize(), QSize(380, 340));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Tavelin"));

    // s = 0.65: the right side (10 + 354.9 + 8 = 372.9) does not fit, the left (-508.9) is
    // clamped to 8; the top 20 + 67.6 + 84 = 171.6 stays (800 - 460 - 8 = 332 is lower).
    controller.show();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.pos(), QPoint(8, 172));

    panel.move(50, 60);
    controller.show(tax);
    EXPECT_EQ(controller.browser().current(), tax);
    EXPECT_EQ(panel.pos(), QPoint(50, 60)) << "a shown window stays where the user put it";

    panel.close();
    EXPECT_FALSE(panel.isVisible()) << "closing hides";
    controller.show();
    EXPECT_EQ(controller.browser().current(), std::nullopt);
    EXPECT_EQ(panel.pos(), QPoint(8, 172)) << "placed anew";
}

TEST_F(BrowserControllerTest, AClosedBrowserKeepsNoPicturesAndMakesThemAgainWhenShown)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString paper = papers() + QStringLiteral("/scan.png");
    ASSERT_TRUE(image.save(paper));
    reload();
    Thumbnails& thumbnails = controller.browser().thumbnails();
    controller.show();
    thumbnails.load(paper);
    ASSERT_TRUE(eventually([&] { return thumbnails.picture(paper) != nullptr; }));

    controller.panel().close();
    EXPECT_EQ(thumbnails.picture(paper), nullptr) << "closed, the browser lets go of its pictures";
    controller.show();
    thumbnails.load(paper);
    EXPECT_TRUE(eventually([&] { return thumbnails.picture(paper) != nullptr; })) << "made again once shown";
}

TEST_F(BrowserControllerTest, WithoutACabinetTheWindowIsCentred)
{
    anchor.reset();
    controller.show();
    EXPECT_EQ(controller.panel().pos(), QPoint((800 - 520) / 2, (800 - 460) / 2));
}

} // namespace
