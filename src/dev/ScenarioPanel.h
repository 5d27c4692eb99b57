#pragma once

#include <QCoroTask>

class Runner;

// The scenario's third stretch: the papers browser's binder and paper editing, the three cabinet
// sizes and the Decorate menu.
namespace ScenarioPanel {

QCoro::Task<> run(Runner& runner);

} // namespace ScenarioPanel
