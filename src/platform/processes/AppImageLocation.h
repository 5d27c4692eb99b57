#pragma once

#include <QString>

#include <variant>

#include <sys/types.h>

// Where the running AppImage file lies. Its runtime names the file in $APPIMAGE and the mounted
// image in $APPDIR; both come from the environment, so they are believed only when they agree
// with the process itself.
namespace AppImageLocation {

// Not started from an AppImage ($APPIMAGE unset or empty).
struct None {
    friend bool operator==(const None&, const None&) = default;
};
// $APPIMAGE is set but does not hold up.
struct Invalid {
    friend bool operator==(const Invalid&, const Invalid&) = default;
};
// The AppImage file, an absolute clean path.
struct File {
    QString path;
    friend bool operator==(const File&, const File&) = default;
};
using Result = std::variant<None, Invalid, File>;

// What the check reads: the two variables, the running executable (/proc/self/exe, resolved)
// and the user who must own the file.
struct Facts {
    QString appImage;
    QString appDir;
    QString executable;
    uid_t user = 0;
};

// The facts of this process.
Facts current();

// A File when $APPIMAGE is absolute, names a regular executable file (not a link) owned by the
// user, and the executable lies inside $APPDIR.
Result check(const Facts& facts);

} // namespace AppImageLocation
