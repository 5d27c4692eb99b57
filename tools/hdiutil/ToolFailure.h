#pragma once

#include <stdexcept>
#include <string>

// A command that failed: the sentence printed after "hdiutil: " and the exit status.
struct ToolFailure : std::runtime_error {
    // The exit statuses: a command that failed, input the tool does not take (a command line, or
    // a password gocryptfs would read differently), and a password the image does not open with.
    // The application tells a wrong key by the status alone.
    static constexpr int failed = 1;
    static constexpr int refused = 2;
    static constexpr int wrongPassword = 3;

    ToolFailure(const std::string& message, int status = failed)
        : std::runtime_error(message)
        , status(status)
    {
    }
    int status;
};
