/*
 * Carries signals from an asynchronous handler into the event loop through a pipe. The handler
 * finds the write end in a process-wide atomic, which the constructor claims before it installs
 * any handler and the destructor clears after resetting them. drain then emits received once for
 * each byte it reads.
 */
#include "platform/processes/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> pipeWriter{-1};

void onSignal(int number)
{
    // write may change errno under the code that the signal interrupted.
    const int saved = errno;
    const int fd = pipeWriter.load();
    if (fd >= 0) {
        const char byte = char(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> numbers, QObject* parent)
    : QObject(parent)
    , signals_(numbers)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for signals");
    reader_.reset(fds[0]);
    writer_.reset(fds[1]);
    int expected = -1;
    // The slot can be claimed only while it holds -1, so a second object throws here, before it
    // has touched a handler.
    if (!pipeWriter.compare_exchange_strong(expected, writer_.get()))
        throw std::logic_error("signals are already taken");
    notifier_ = new QSocketNotifier(reader_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : signals_)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (int number : signals_)
        std::signal(number, SIG_DFL);
    pipeWriter.store(-1);
}

void TerminationSignals::drain()
{
    char bytes[16];
    ssize_t count;
    // Two signals that came before the loop ran, say 15 and then 2, wait as two bytes and are
    // emitted in that order. The non-blocking read ends the loop once the pipe is empty.
    while ((count = ::read(reader_.get(), bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(int(bytes[i]));
    }
}
