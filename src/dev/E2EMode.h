#pragma once

#include <QString>

#include <optional>

// The harness's four runs, each started by its own command-line option.
namespace E2E {

enum class Mode { full, crash, perf, menu };

// The mode of an option ("--e2e", "--e2e-crash", "--perf", "--menu-bench"); none for any other text.
std::optional<Mode> modeOf(const QString& option);

} // namespace E2E
