#pragma once

#include <QCoroTask>

#include <cstdint>
#include <optional>

class Runner;

// The performance run's use of the application before its memory is read: the welcome tour, the
// locker set-up, twenty drops, the papers browser, settings and a preview, each window closed
// again, then a rest. The resident bytes after it; none when the stretch could not run.
namespace ScenarioMemory {

QCoro::Task<std::optional<std::uint64_t>> run(Runner& runner);

} // namespace ScenarioMemory
