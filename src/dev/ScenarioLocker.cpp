#include "dev/ScenarioLocker.h"

#include "dev/Runner.h"

#include <QCoreApplication>

namespace ScenarioLocker {

QCoro::Task<> run(Runner& runner)
{
    runner.add(runner.failures() == 0 ? QStringLiteral("SUMMARY  ALL PASS")
                                      : QStringLiteral("SUMMARY  %1 FAILED").arg(runner.failures()));
    runner.flush();
    QCoreApplication::quit();
    co_return;
}

} // namespace ScenarioLocker
