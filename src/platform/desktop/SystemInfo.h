#pragma once

#include <QByteArray>
#include <QString>

// What the running system calls itself: the distribution's name and version from os-release and
// the machine's architecture from uname.
struct SystemInfo {
    QString name;    // NAME, "Linux" when os-release has none
    QString version; // VERSION_ID; empty for a distribution without versions
    QString architecture;

    // The running system's: /etc/os-release, else /usr/lib/os-release; "?" for an unknown machine.
    static SystemInfo current();

    // Reads the fields of an os-release file's text (shell-like KEY=value lines, values optionally
    // quoted, backslash escapes inside double quotes).
    static SystemInfo fromOsRelease(const QByteArray& text, const QString& architecture);
};
