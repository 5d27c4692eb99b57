#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO planted where a file is expected, watched so that code blocking on it cannot hang the
// suite. Whenever the patience runs out while someone still holds the FIFO open for reading (a
// blocked open or read), the guard opens it for writing and closes it again: the open returns and
// the read sees the end. Each such rescue is counted; a test asserts there were none.
class FifoGuard {
public:
    explicit FifoGuard(const QString& path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(QFile::encodeName(path))
        , made_(::mkfifo(path_.constData(), 0600) == 0)
        , watcher_([this, patience] { watch(patience); })
    {
    }
    ~FifoGuard()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return made_; }
    // How many times a reader was found blocked on the FIFO and set free.
    int rescues() const { return rescues_; }

private:
    void watch(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, patience, [this] { return done_; })) {
            // Without a reader this fails (ENXIO) and nothing is disturbed.
            const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0)
                continue;
            struct stat info {};
            if (::fstat(writer, &info) == 0 && S_ISFIFO(info.st_mode))
                ++rescues_;
            ::close(writer);
        }
    }

    QByteArray path_;
    bool made_;
    std::atomic<int> rescues_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread watcher_; // last: it starts once everything above is ready
};
