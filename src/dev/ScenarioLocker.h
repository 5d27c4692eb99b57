#pragma once

#include <QCoroTask>

class Runner;

// The scenario's last stretch: the locker set up, opened, filled and locked four ways, then the
// summary and the application's own quit with the locker open.
namespace ScenarioLocker {

QCoro::Task<> run(Runner& runner);

} // namespace ScenarioLocker
