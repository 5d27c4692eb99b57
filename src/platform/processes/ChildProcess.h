#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Runs a program with an argument list (never through a shell) and waits for it to exit, at most
// until a deadline. Its input is written into a pipe before it starts and the pipe's writing end
// is closed, so the child reads the bytes and then end-of-input, and nothing of it stays in this
// process. Its output and error output go to anonymous in-memory files read after the exit: a
// child that leaves a daemon behind holding them cannot keep the caller waiting. The child gets
// no other descriptor of ours, default signal handling and an empty signal mask.
class ChildProcess {
public:
    struct Result {
        int status = 0;        // the exit code, or 128 + the signal that ended it
        bool timedOut = false; // the deadline passed and the child was killed
        std::string output;
        std::string errorOutput;

        bool succeeded() const { return status == 0 && !timedOut; }
    };

    // At most this many bytes of input (one pipe's buffer), and of each output kept.
    static constexpr std::size_t maxInput = 64 * 1024;
    static constexpr std::size_t maxOutput = 16 * 1024 * 1024;

    // Blocks the calling thread. argv[0] is the program's absolute path. Throws std::system_error
    // when the program cannot be started (also for input larger than maxInput).
    static Result run(const std::vector<std::string>& argv, const std::optional<std::string>& input,
                      std::chrono::milliseconds deadline);
};
