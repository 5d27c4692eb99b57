#include "DragHoverScene.h"
#include "SideBySide.h"
#include "Measure.h"

#include <benchmark/benchmark.h>

// A large picture dragged slowly across the closed cabinet: each pointer move is a drag-move event
// handled on the main thread, and must stay well inside a frame (16 ms) however large the picture.
// Beside it, in the same run and timed the same way, the same moves carrying a one-pixel picture:
// the hover judges by the formats offered alone, so the size of what is carried must not show.
// Real mime data, real events sent to the panel's content view; wall and CPU time of all threads.
namespace {

constexpr double frameMilliseconds = 16;

void dragHover(benchmark::State& state)
{
    DragHoverScene scene;
    if (!scene.ready()) {
        state.SkipWithError("n/a: this Qt writes no TIFF");
        return;
    }
    // The goal: the large picture's hover takes at most half as long again as the one-pixel one's.
    SideBySide sides("large", "tiny", 1.5);
    sides.run(
        state, [&] { return Measure::here([&] { return scene.hover(true); }); },
        [&] { return Measure::here([&] { return scene.hover(false); }); });
    if (state.error_occurred())
        return;
    state.counters["large_move_ms"] = state.counters["large_s"] * 1e3 / DragHoverScene::moves;
    state.counters["large_move_cpu_ms"] = state.counters["large_cpu_s"] * 1e3 / DragHoverScene::moves;
    state.counters["frame_ms"] = frameMilliseconds;
}

} // namespace

BENCHMARK(dragHover)->UseManualTime()->Iterations(Measure::scaled(50, 2))->Unit(benchmark::kMillisecond);
