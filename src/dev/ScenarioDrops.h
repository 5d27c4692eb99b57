#pragma once

#include <QCoroTask>

class Runner;

// The scenario's second stretch: a text, a picture and a link dropped in, a hidden file refused,
// more papers than the shelves show, and the Move to menu.
namespace ScenarioDrops {

QCoro::Task<> run(Runner& runner);

} // namespace ScenarioDrops
