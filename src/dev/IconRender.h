#pragma once

#include <QString>

#include <array>

// The "--icon" developer mode: the application's icon as "icon.png", 1024 x 1024, and the sizes a
// desktop's icon theme wants, as "icon-<n>.png" beside it.
namespace IconRender {

inline constexpr std::array<int, 8> themeSizes{16, 24, 32, 48, 64, 128, 256, 512};

QString sizedName(int pixels);

// Makes the folder (an absolute path) with its parents, writes the icon and its sizes, and prints
// the icon's path. A file that could not be written is said on stderr; then the result is false.
bool render(const QString& folder);

} // namespace IconRender
