/*
 * The constructor starts the program and opens a pidfd on it; from then on waiting and signalling
 * go through that handle, while the plain identifier serves only to reap. Each of wait, terminate
 * and the destructor finishes in reapIfEnded, which collects the exit status at most once and
 * leaves a running program alone.
 */
#include "platform/processes/SessionProcess.h"

#include "platform/processes/Pidfd.h"
#include "platform/processes/SpawnRequest.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

SessionProcess::SessionProcess(const QString& program, const QStringList& arguments)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage{path};
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    // These pointers reach into storage, which therefore has to outlive the start.
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnRequest request(true);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        request.openNull(fd, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    const int error = request.start(pid_, path.constData(), argv.data());
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "Couldn't start " + path.toStdString());
    pidfd_ = Pidfd::open(pid_);
}

SessionProcess::~SessionProcess()
{
    reapIfEnded();
}

bool SessionProcess::running() const
{
    if (reaped_ || !pidfd_)
        return false;
    // A zero timeout makes this a poll of the current state that never blocks.
    return !Pidfd::awaitExit(pidfd_.get(), 0ms);
}

void SessionProcess::terminate()
{
    if (running()) {
        Pidfd::signal(pidfd_.get(), SIGTERM);
        if (!Pidfd::awaitExit(pidfd_.get(), 1000ms))
            Pidfd::signal(pidfd_.get(), SIGKILL);
        // Returns at once if SIGTERM was enough; otherwise it gives the kill time to take effect,
        // so terminate waits about two seconds at most.
        Pidfd::awaitExit(pidfd_.get(), 1000ms);
    }
    reapIfEnded();
}

std::optional<int> SessionProcess::wait(std::chrono::milliseconds timeout)
{
    if (!reaped_ && pidfd_)
        Pidfd::awaitExit(pidfd_.get(), timeout);
    reapIfEnded();
    return status_;
}

void SessionProcess::reapIfEnded()
{
    if (reaped_ || running())
        return;
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    // Set whatever waitpid returned, because a reaped identifier may soon belong to another
    // process.
    reaped_ = true;
    if (result == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
