#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The figures of a performance run and the PERF lines they make, in the order they are written.
// A figure the build cannot measure is "n/a", never a perfect number.
struct PerfFigures {
    double idleCpuPercent = 0;
    double swayCpuPercent = 0;
    bool swayRests = false;
    double pointerEventMicroseconds = 0;
    double hoverEventMicroseconds = 0;
    std::optional<double> windowsInFrontQueryMilliseconds;
    std::optional<int> windowsInFrontCount;
    std::optional<double> coveredCheckMicroseconds;
    double openDoorsIdleCpuPercent = 0;
    std::uint64_t residentBytes = 0;
    // Main-thread milliseconds per pointer move while a large picture is dragged over the cabinet.
    std::optional<double> dragHoverMilliseconds;
    // Resident bytes after the tour, the locker set-up, twenty drops and the windows closed again.
    std::optional<std::uint64_t> afterUseBytes;

    QStringList lines() const;

    // Processor percent of the process: processor seconds over the seconds that really passed;
    // 100 is one core busy all the time. 0 when no time passed.
    static double percent(double cpuSeconds, double elapsedSeconds);
    // A per-call figure: the processor seconds scaled to the unit, per call.
    static double perCall(double cpuSeconds, double unitsPerSecond, int calls);
};
