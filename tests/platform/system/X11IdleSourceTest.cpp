/*
 * Checks on a real X server that the idle time grows while nothing happens and falls back when the
 * pointer moves.
 */
#include "Xvfb.h"

#include "platform/x11/X11IdleSource.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(X11IdleSourceTest, InputResetsTheIdleTime)
{
    Xvfb server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    X11IdleSource source(server.display());
    ASSERT_TRUE(source.isOpen());

    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    std::optional<double> idle;
    // Idle time has to build up to 0.4 s first, so that the fall after the second move can be told
    // from a value that was small anyway.
    ASSERT_TRUE(QTest::qWaitFor([&] { idle = source.idleSeconds(); return idle && *idle >= 0.4; }, 10000));
    const double before = *idle;

    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")}));
    idle = source.idleSeconds();
    ASSERT_TRUE(idle.has_value());
    EXPECT_LT(*idle, before);
    EXPECT_LT(*idle, 0.4);
    EXPECT_GE(*idle, 0.0);
}

} // namespace
