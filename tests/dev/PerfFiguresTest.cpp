/*
 * Checks the text and arithmetic of the performance reports without measuring anything.
 * PerfFigures is filled by hand and its lines compared, Runner::percent runs on a made-up clock
 * and processor counter, and MenuWalk is checked for its row order, its row positions and its
 * one-line result. Figures that are missing have to show as n/a and not as a number.
 */
#include "dev/MenuWalk.h"
#include "dev/PerfFigures.h"
#include "dev/Runner.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(PerfFigures, ThirteenLinesInTheirOrderWithTheirFormats)
{
    PerfFigures figures;
    figures.idleCpuPercent = 0.0349;
    // No seconds are set: the 0.150 per visit comes out of this percentage, as 0.025 of 6 seconds.
    figures.swayCpuPercent = 2.5;
    figures.swayRests = true;
    figures.pointerEventMicroseconds = 3.14159;
    figures.hoverEventMicroseconds = 12.5;
    figures.windowsInFrontQueryMilliseconds = 0.25;
    figures.windowsInFrontCount = 4;
    // Prints as 1.00 because the double nearest to 1.005 lies just below it; 0.0425 further down
    // lies just above its decimal and prints as 0.043.
    figures.coveredCheckMicroseconds = 1.005;
    figures.openDoorsIdleCpuPercent = 0.06;
    figures.residentBytes = 150ull * 1'048'576;
    figures.dragHoverMilliseconds = 0.0425;
    // 600,000 bytes are about 0.57 of a mebibyte, so 57.57 is rounded to 58, not cut to 57.
    figures.afterUseBytes = 57ull * 1'048'576 + 600'000;
    EXPECT_EQ(figures.lines(), QStringList({
                                   "PERF idle_cpu_percent 0.03",
                                   "PERF sway_cpu_percent 2.50",
                                   "PERF sway_cpu_seconds_per_visit 0.150",
                                   "PERF sway_rests_after_one_sway true",
                                   "PERF pointer_event_microseconds 3.14",
                                   "PERF hover_event_microseconds 12.50",
                                   "PERF windows_in_front_query_milliseconds 0.250",
                                   "PERF windows_in_front_count 4",
                                   "PERF covered_check_microseconds 1.00",
                                   "PERF open_doors_idle_cpu_percent 0.06",
                                   "PERF memory_mb 150",
                                   "PERF drag_hover_milliseconds 0.043",
                                   "PERF memory_after_use_mb 58",
                               }));
}

TEST(PerfFigures, WhatWasNotMeasuredIsNotAvailableAndASwayThatRunsOnDoesNotRest)
{
    PerfFigures figures; // no windows query, no count, no cover check, no drag hover, no stretch of use; the sway kept going
    const QStringList lines = figures.lines();
    // A missing figure keeps its line, so the positions used below hold. The size is asserted
    // because at() must not go past the end.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.at(3), "PERF sway_rests_after_one_sway false");
    EXPECT_EQ(lines.at(6), "PERF windows_in_front_query_milliseconds n/a");
    EXPECT_EQ(lines.at(7), "PERF windows_in_front_count n/a");
    EXPECT_EQ(lines.at(8), "PERF covered_check_microseconds n/a");
    // Resident memory has no n/a: left unset, it prints as 0.
    EXPECT_EQ(lines.at(10), "PERF memory_mb 0");
    EXPECT_EQ(lines.at(11), "PERF drag_hover_milliseconds n/a");
    EXPECT_EQ(lines.at(12), "PERF memory_after_use_mb n/a");
}

// The runner's pause overshoots: 8 s asked, 10 s passed, 0.5 processor seconds spent.
TEST(PerfFigures, PercentDividesByTheTimeThatReallyPassed)
{
    QTemporaryDir folder;
    // The three functions of the pace share these two variables, so time and processor use move
    // only when the runner pauses.
    std::chrono::steady_clock::time_point now{};
    double cpu = 1.0;
    Runner::Pace pace{[&] { return now; },
                      [&](std::chrono::milliseconds asked) -> QCoro::Task<> {
                          now += asked + 2s;
                          cpu += 0.5;
                          co_return;
                      },
                      [&] { return cpu; }};
    Runner runner(folder.path(), folder.path(), nullptr, nullptr, pace);
    // 0.5 of 10 seconds is 5 percent; dividing by the 8 seconds asked for would give 6.25.
    EXPECT_DOUBLE_EQ(QCoro::waitFor(runner.percent(8)), 5.0);
    // No time passed gives 0, not a division by zero.
    EXPECT_DOUBLE_EQ(PerfFigures::percent(0.5, 0), 0.0);
}

TEST(MenuWalk, RowsRepeatEveryTwelveMovesAndSpanTheMenu)
{
    EXPECT_EQ(MenuWalk::row(0), 0);
    EXPECT_EQ(MenuWalk::row(1), 8);
    EXPECT_EQ(MenuWalk::row(12), 0);
    EXPECT_EQ(MenuWalk::row(13), 8);
    EXPECT_EQ(MenuWalk::row(7), 11);
    const QRect frame(40, 100, 220, 300); // top edge at 100, 300 tall
    // Rows 0 and 11 lie 14 inside the edges: 100 + 14 and 400 - 14. The lower edge is top plus
    // height, since QRect::bottom() would give 399.
    EXPECT_DOUBLE_EQ(MenuWalk::rowY(frame, 0), 114);
    EXPECT_DOUBLE_EQ(MenuWalk::rowY(frame, 11), 386);
}

// The first numbers fill a MenuWalk; line is the text expected from it, and noted says whether a
// shortfall is expected too.
struct WalkCase {
    const char* name;
    int steps;
    double used;
    int changes;
    const char* line;
    bool noted;
};

class MenuWalkLine : public testing::TestWithParam<WalkCase> {};

TEST_P(MenuWalkLine, GivesMillisecondsOnlyForACompleteWalk)
{
    const WalkCase& c = GetParam();
    MenuWalk walk;
    walk.steps = c.steps;
    walk.used = c.used;
    walk.changes = c.changes;
    EXPECT_EQ(walk.line(QStringLiteral("with_tavelin")), QString::fromUtf8(c.line));
    // A walk without a time per move also has to explain itself, and a complete one must not.
    EXPECT_EQ(walk.shortfall(QStringLiteral("with_tavelin")).has_value(), c.noted);
}

// The complete walk spends 0.3 seconds on 120 moves, 2.5 milliseconds each. The other two give no
// time but still report their highlight changes.
INSTANTIATE_TEST_SUITE_P(
    Walks, MenuWalkLine,
    testing::Values(WalkCase{"Complete", 120, 0.3, 37, "MENU with_tavelin 2.50 ms per move, 37 highlight changes", false},
                    WalkCase{"NeverOpened", 0, 0, 0, "MENU with_tavelin n/a ms per move, 0 highlight changes", true},
                    WalkCase{"ClosedEarly", 50, 0, 9, "MENU with_tavelin n/a ms per move, 9 highlight changes", true}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

} // namespace
