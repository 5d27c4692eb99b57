#include "dev/ScenarioDrops.h"

#include "dev/Runner.h"

namespace ScenarioDrops {

QCoro::Task<> run(Runner& runner)
{
    (void)runner;
    co_return;
}

} // namespace ScenarioDrops
