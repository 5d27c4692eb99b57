#pragma once

#include <QString>

// The "--welcome-shots" developer mode: every page of the welcome tour, the whole window and its
// stage alone, in the light and the dark appearance, written as PNG files into one folder. Each
// page runs on throw-away settings and models: no settings, papers, locker or autostart of the
// user's are read or written.
namespace WelcomeShots {

// Makes the folder (an absolute path) with its parents and writes the 24 pictures into it, then
// prints the paths of the written window pictures on stdout, one a line (the stage pictures are
// not listed). A picture that could not be written is said on stderr and not printed; the result
// is false when there was one.
bool render(const QString& folder);

} // namespace WelcomeShots
