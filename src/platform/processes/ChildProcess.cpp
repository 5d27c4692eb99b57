/*
 * A run first prepares the three standard streams, then starts the child on them, waits on its
 * pidfd, kills it if the wait fails, reaps it and only after that reads the two memory files.
 * Whatever fails up to the start is thrown through launchError; how the child itself ended is told
 * by the Result. OwnedFd holds the descriptors, so an exception halfway leaves none of them open.
 */
#include "platform/processes/ChildProcess.h"

#include "platform/files/OwnedFd.h"
#include "platform/processes/Pidfd.h"
#include "platform/processes/SpawnRequest.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::system_error launchError(int error, const std::string& program)
{
    return std::system_error(error, std::generic_category(), "Couldn't start " + program);
}

// A pipe whose reading end already holds the input followed by end-of-input.
OwnedFd inputPipe(const std::optional<std::string>& input, const std::string& program)
{
    // Nobody reads the pipe while it is being filled, so input beyond its buffer would block the
    // write below forever.
    if (input && input->size() > ChildProcess::maxInput)
        throw launchError(E2BIG, program);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw launchError(errno, program);
    OwnedFd reader(ends[0]);
    OwnedFd writer(ends[1]);
    // Without input the pipe stays empty, and the child meets end-of-input on its first read.
    if (input) {
        std::size_t written = 0;
        while (written < input->size()) {
            const ssize_t n = ::write(writer.get(), input->data() + written, input->size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw launchError(errno, program);
            written += std::size_t(n);
        }
    }
    return reader;
}

OwnedFd memoryFile(const std::string& program)
{
    OwnedFd fd(::memfd_create("child-output", MFD_CLOEXEC));
    if (!fd)
        throw launchError(errno, program);
    return fd;
}

std::string readAll(int fd)
{
    std::string text;
    // The child wrote through a duplicate that shares this file offset, so it stands behind the
    // output; without the rewind the first read would find nothing.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return text;
    char buffer[8192];
    while (text.size() < ChildProcess::maxOutput) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    // Full reads of 8192 bytes meet the limit exactly after 2048 rounds, but a short one in
    // between can make the last read overshoot it.
    if (text.size() > ChildProcess::maxOutput)
        text.resize(ChildProcess::maxOutput);
    return text;
}

pid_t spawn(const std::vector<std::string>& argv, int in, int out, int err)
{
    SpawnRequest request;
    request.dup(in, STDIN_FILENO);
    request.dup(out, STDOUT_FILENO);
    request.dup(err, STDERR_FILENO);

    // The pointers borrow the strings in argv, which has to stay unchanged until the start
    // returns; argv must not be empty.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const int error = request.start(pid, argv.front().c_str(), args.data());
    if (error != 0)
        throw launchError(error, argv.front());
    return pid;
}

int reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // When the status cannot be had, the result is 137, the same as for a child ended by
        // SIGKILL.
        if (errno != EINTR)
            return 128 + SIGKILL;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 128;
}

} // namespace

ChildProcess::Result ChildProcess::run(const std::vector<std::string>& argv, const std::optional<std::string>& input,
                                       std::chrono::milliseconds deadline)
{
    // Checked first because front() on an empty vector is undefined.
    if (argv.empty())
        throw launchError(EINVAL, std::string());
    const std::string& program = argv.front();
    OwnedFd in = inputPipe(input, program);
    OwnedFd out = memoryFile(program);
    OwnedFd err = memoryFile(program);

    const pid_t pid = spawn(argv, in.get(), out.get(), err.get());
    in.reset();
    // The child is ours and not yet reaped, so its identifier cannot name another process here.
    OwnedFd pidfd = Pidfd::open(pid);

    Result result;
    if (!pidfd || !Pidfd::awaitExit(pidfd.get(), deadline)) {
        result.timedOut = pidfd.valid();
        ::kill(pid, SIGKILL);
    }
    // Needed after a normal exit too, or the child would remain a zombie. One that exits just past
    // the deadline can still give its own exit code here, with timedOut set.
    result.status = reap(pid);
    result.output = readAll(out.get());
    result.errorOutput = readAll(err.get());
    return result;
}
