#pragma once

#include <QString>

#include <chrono>
#include <optional>

// How the disk-image tool is run: its file, and how long a run of each verb may take; and the
// program that unmounts a volume in a plain detach, which the application runs itself.
struct DiskImageTool {
    QString path;
    // One limit for every verb instead of the standard ones; none keeps the standard ones.
    std::optional<std::chrono::milliseconds> deadline;
    QString fusermount = QStringLiteral("/usr/bin/fusermount3");

    // LockerConfig::hdiutil, beside the running executable when it is a bare name.
    static DiskImageTool configured();

    // How long one run of the verb may take before it is killed.
    std::chrono::milliseconds deadlineOf(const QString& verb) const;
};
