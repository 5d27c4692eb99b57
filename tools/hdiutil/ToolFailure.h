#pragma once

#include <stdexcept>
#include <string>

// A command that failed: the sentence printed after "hdiutil: " and the exit status.
struct ToolFailure : std::runtime_error {
    ToolFailure(const std::string& message, int status = 1)
        : std::runtime_error(message)
        , status(status)
    {
    }
    int status;
};
