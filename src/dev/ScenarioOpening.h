#pragma once

#include <QCoroTask>

class Runner;

// The scenario's first stretch: the launch, the first run, the first drops, the locker offer, a binder
// drop, a copy drop and a name clash.
namespace ScenarioOpening {

QCoro::Task<> run(Runner& runner);

} // namespace ScenarioOpening
