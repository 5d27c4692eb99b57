#pragma once

#include <QString>
#include <QUrl>

class Workspace;

// Opening a paper with its default application. What could run (programs, scripts, launchers,
// anything with an execute bit) is shown in the file manager instead, and a link paper opens
// only its own web address.
namespace Opener {

// What opening a paper does: open a URL, or show the paper in the file manager.
struct Action {
    enum class Kind { open, reveal };
    Kind kind;
    QUrl url;     // what opens
    QString path; // what is shown

    friend bool operator==(const Action&, const Action&) = default;
};

// The action for a paper: a link paper (".webloc") with an http or https address opens that
// address; a program, a script, a ".desktop" launcher or a file with an execute bit is shown;
// every other paper (folders too) opens.
Action actionFor(const QString& path);

// Carries out actionFor(path). Locker papers open like others: which application lists the
// file among its recent documents is that application's own choice on Linux.
void open(const QString& path, Workspace& workspace);

} // namespace Opener
