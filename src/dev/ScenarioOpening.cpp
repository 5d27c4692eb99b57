#include "dev/ScenarioOpening.h"

#include "dev/Runner.h"

namespace ScenarioOpening {

QCoro::Task<> run(Runner& runner)
{
    (void)runner;
    co_return;
}

} // namespace ScenarioOpening
