/*
 * Formats the measured figures as PERF lines in a fixed order, and holds the two calculations that
 * turn processor seconds into figures. Required figures are written as they stand, optional ones
 * through orNotAvailable().
 */
#include "dev/PerfFigures.h"

namespace {

QString line(const char* key, const QString& value)
{
    return QStringLiteral("PERF %1 %2").arg(QLatin1String(key), value);
}

QString fixed(double value, int decimals)
{
    // asprintf writes a decimal point whatever the user's locale.
    return QString::asprintf("%.*f", decimals, value);
}

template <typename T, typename Format>
QString orNotAvailable(const std::optional<T>& value, Format format)
{
    // The format runs only on a value that is there, so a measured zero stays "0.00" and differs
    // from "n/a".
    return value ? format(*value) : QStringLiteral("n/a");
}

} // namespace

QStringList PerfFigures::lines() const
{
    constexpr double mebibyte = 1'048'576;
    // The sway's seconds per visit are its percentage / 100 * 6, so 5 % is written as 0.300.
    // Memory is divided by 1,048,576: 157,286,400 bytes give 150.
    return {
        line("idle_cpu_percent", fixed(idleCpuPercent, 2)),
        line("sway_cpu_percent", fixed(swayCpuPercent, 2)),
        line("sway_cpu_seconds_per_visit", fixed(swayCpuPercent / 100 * 6, 3)),
        line("sway_rests_after_one_sway", swayRests ? QStringLiteral("true") : QStringLiteral("false")),
        line("pointer_event_microseconds", fixed(pointerEventMicroseconds, 2)),
        line("hover_event_microseconds", fixed(hoverEventMicroseconds, 2)),
        line("windows_in_front_query_milliseconds",
             orNotAvailable(windowsInFrontQueryMilliseconds, [](double v) { return fixed(v, 3); })),
        line("windows_in_front_count", orNotAvailable(windowsInFrontCount, [](int v) { return QString::number(v); })),
        line("covered_check_microseconds", orNotAvailable(coveredCheckMicroseconds, [](double v) { return fixed(v, 2); })),
        line("open_doors_idle_cpu_percent", fixed(openDoorsIdleCpuPercent, 2)),
        line("memory_mb", fixed(double(residentBytes) / mebibyte, 0)),
        line("drag_hover_milliseconds", orNotAvailable(dragHoverMilliseconds, [](double v) { return fixed(v, 3); })),
        line("memory_after_use_mb",
             orNotAvailable(afterUseBytes, [](std::uint64_t v) { return fixed(double(v) / mebibyte, 0); })),
    };
}

double PerfFigures::percent(double cpuSeconds, double elapsedSeconds)
{
    // Half a processor second over 10 seconds gives 5; several busy threads can pass 100.
    return elapsedSeconds > 0 ? cpuSeconds * 100 / elapsedSeconds : 0;
}

double PerfFigures::perCall(double cpuSeconds, double unitsPerSecond, int calls)
{
    // With 1,000,000 units per second, 0.002 seconds over 1000 calls is 2 microseconds each; no
    // calls give 0.
    return calls > 0 ? cpuSeconds * unitsPerSecond / calls : 0;
}
