/*
 * Drives PlantMotion with a hand-moved clock to check when a sway starts, how long wakes prolong
 * it and when it rests.
 */
#include "cabinet/model/PlantMotion.h"
#include "platform/model/ManualModelClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The plant on a clock moved by hand.
class PlantMotionTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    std::unique_ptr<PlantMotion> plant = std::make_unique<PlantMotion>(clock);
};

TEST_F(PlantMotionTest, ThePlantSwaysOnWholePeriods)
{
    QSignalSpy sway(plant.get(), &PlantMotion::swayStartChanged);
    const double start = clock->now();
    plant->wake(6);
    clock->advance(2);
    plant->wake(6);
    EXPECT_EQ(plant->swayStart(), start) << "a wake extends the same sway";
    // The wake at 2 s asks for 6 s more, up to 8 s, but the sway ends only on a whole 6 s period,
    // so it runs until 12 s. This step reaches 11.5 s, just short of that.
    clock->advance(9.5);
    EXPECT_TRUE(plant->swayStart()) << "not 8 s after the first wake";
    clock->advance(0.5);
    EXPECT_FALSE(plant->swayStart()) << "two whole periods: 12 s after the first wake";
    EXPECT_EQ(sway.size(), 2);

    plant->wake(6);
    clock->advance(6);
    EXPECT_FALSE(plant->swayStart()) << "one wake: one period";

    plant->setWobbleCount(0);
    EXPECT_TRUE(plant->swayStart()) << "assigning the same count still wakes the plant";
    EXPECT_EQ(clock->pending(), 1) << "one rest timer";
}

} // namespace
