#include "onboarding/WelcomeStage.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetModel.h"
#include "draw/ManualModelClock.h"
#include "onboarding/StageView.h"
#include "onboarding/WelcomeFlow.h"
#include "settings/Prefs.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString screen(const QWidget& widget, QPointF point)
{
    const QPoint at = widget.mapToGlobal(point.toPoint());
    return QString::number(at.x()) + QLatin1Char(' ') + QString::number(at.y());
}

// The pointer presses the sample paper, carries it in steps to `to` and lets go there.
bool dragPaper(const QWidget& stage, QPointF to)
{
    const QPointF from = StageView::paperHome;
    QStringList script{QStringLiteral("mousemove %1").arg(screen(stage, from)), QStringLiteral("sleep 0.3"),
                       QStringLiteral("mousedown 1"), QStringLiteral("sleep 0.15")};
    for (int step = 1; step <= 4; ++step) {
        script << QStringLiteral("mousemove %1").arg(screen(stage, from + (to - from) * step / 4))
               << QStringLiteral("sleep 0.15");
    }
    script << QStringLiteral("sleep 0.3") << QStringLiteral("mouseup 1");
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), script.join(QLatin1Char(' ')).split(QLatin1Char(' ')));
    // The drag's own event loop turns while the pointer moves.
    const bool ended = QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000);
    return ended && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

class WelcomeStageX11Test : public ::testing::Test {
protected:
    WelcomeStageX11Test()
    {
        flow.demo().setReduceMotion([] { return false; });
        flow.go(WelcomeFlow::Step::putAway);
        stage.setScheme(WelcomeColors::Scheme::light);
        stage.move(200, 150);
        stage.show();
    }

    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(1000);
    Prefs prefs;
    WelcomeFlow flow{prefs, false, false, true, Paths::Root(QStringLiteral("/nonexistent/stage-root")), clock};
    WelcomeStage stage{flow};
};

TEST_F(WelcomeStageX11Test, ThePaperLetGoOverTheDoorsGoesIn)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    ASSERT_TRUE(dragPaper(stage, StageView::dropRect(StageLayout::putAway()).center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow.putAway(); }, 5000));
    EXPECT_TRUE(flow.swallowed());
    ASSERT_TRUE(flow.demo().bubbles().message());
    EXPECT_TRUE(flow.demo().bubbles().message()->text.startsWith(QStringLiteral("Put away in ")));
}

TEST_F(WelcomeStageX11Test, ThePaperLetGoBesideTheCabinetSpringsBack)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    QSignalSpy offsets(&flow, &WelcomeFlow::dragOffsetChanged);
    ASSERT_TRUE(dragPaper(stage, {360, 120}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return offsets.count() >= 2 && flow.dragOffset().isNull(); }, 5000))
        << "carried, then back home";
    EXPECT_FALSE(flow.putAway());
    EXPECT_FALSE(flow.swallowed());
}

} // namespace
