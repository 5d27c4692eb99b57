#pragma once

#include <gmock/gmock.h>

#include <string>

// Matches output that holds the text exactly once: a sentence said once, not at every call.
inline ::testing::Matcher<const std::string&> saysOnce(std::string text)
{
    return ::testing::Truly([text](const std::string& output) {
        const auto first = output.find(text);
        return first != std::string::npos && output.find(text, first + 1) == std::string::npos;
    });
}
