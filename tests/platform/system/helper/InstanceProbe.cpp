#include "platform/processes/SingleInstance.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

// Launches as the application does, without its windows. Prints "reached" when a running copy
// answered, "failed: " and the sentence when none can be sure to be the only one, or "first" once it
// listens, then "shown" each time a later launch asks it. With --stall MS its main thread sleeps that
// long right after it listens, as a busy copy would.
int main(int argc, char** argv)
{
    const auto place = SingleInstance::place(std::nullopt);
    if (const auto* failure = std::get_if<SingleInstance::Failure>(&place)) {
        std::printf("failed: %s\n", failure->sentence.toUtf8().constData());
        return 1;
    }
    auto claim = SingleInstance::claim(std::get<SingleInstance::Place>(place));
    if (std::holds_alternative<SingleInstance::Reached>(claim)) {
        std::printf("reached\n");
        return 0;
    }
    if (const auto* failure = std::get_if<SingleInstance::Failure>(&claim)) {
        std::printf("failed: %s\n", failure->sentence.toUtf8().constData());
        return 1;
    }
    QCoreApplication application(argc, argv);
    const auto& instance = std::get<std::unique_ptr<SingleInstance>>(claim);
    QObject::connect(instance.get(), &SingleInstance::activated, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    std::printf(instance->listen() ? "first\n" : "failed: no listening\n");
    std::fflush(stdout);
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype stall = arguments.indexOf(QStringLiteral("--stall")); stall >= 0 && stall + 1 < arguments.size())
        QThread::msleep(arguments.at(stall + 1).toULong());
    return QCoreApplication::exec();
}
