#pragma once

#include "platform/files/FileError.h"

#include <QString>

#include <optional>

// The desktop entry in an XDG autostart folder that opens a program when the user logs in. It
// counts as on only while the file is there, is not hidden and runs exactly that program. The
// program is its file name as the system knows it (bytes): an entry is UTF-8 text, so a name that
// is not UTF-8 cannot be written into one.
class AutostartEntry {
public:
    // folder: the autostart folder; name: the file's base name (the application's identifier).
    AutostartEntry(QString folder, const QString& name);

    // $XDG_CONFIG_HOME/autostart, ~/.config/autostart when that is unset or relative.
    static QString userFolder();

    const QString& path() const { return path_; }

    // Whether the entry opens this program at login.
    bool runs(const QByteArray& program) const;

    // Writes the entry for the program in one step (the folder made when missing); none on success.
    // A program whose name is not UTF-8 is refused with a sentence and nothing is written.
    std::optional<FileError> write(const QByteArray& program, const QString& title) const;

    // Removes the entry; a missing one is fine.
    std::optional<FileError> remove() const;

private:
    QString folder_;
    QString path_;
};
