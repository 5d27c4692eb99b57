#pragma once

#include <QString>

// The "--dmg-background" developer mode: the installer window's background picture, at 1x as
// "background.png" (640 x 400) and at 2x as "background@2x.png" (1280 x 800).
namespace DMGBackground {

// Makes the folder (an absolute path) with its parents, writes both pictures and prints the path
// of each one written. A file that could not be written is said on stderr; then the result is false.
bool render(const QString& folder);

} // namespace DMGBackground
