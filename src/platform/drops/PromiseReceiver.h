#pragma once

#include <QString>

#include <functional>
#include <optional>

// A drag source's promise to write files after the drop, into a folder the receiver names.
// Linux drag sources make no such promises; the interface keeps the filing logic whole and is
// fed by fakes in tests.
class PromiseReceiver {
public:
    // Called once per promised file with the written file's path, or with none when writing it
    // failed. May be called on any thread, concurrently.
    using Report = std::function<void(std::optional<QString> writtenPath)>;

    virtual ~PromiseReceiver() = default;

    // How many file types the source promises; 0 when it names none.
    virtual int fileTypeCount() const = 0;

    // Asks the source to write its files into folder and report each one through report.
    virtual void receive(const QString& folder, Report report) = 0;
};
