#include "dev/ScenarioPanel.h"

#include "dev/Runner.h"

namespace ScenarioPanel {

QCoro::Task<> run(Runner& runner)
{
    (void)runner;
    co_return;
}

} // namespace ScenarioPanel
