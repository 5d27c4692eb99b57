#pragma once

#include <QIcon>
#include <QString>

#include <array>

// The icon every window of the application carries: the one the desktop's icon theme holds under
// the application's identifier, else the application's own picture drawn here in the sizes task
// lists, switchers and title bars ask for.
namespace ApplicationIcon {

inline constexpr std::array<int, 7> drawnSizes{16, 24, 32, 48, 64, 128, 256};

// The theme's icon of that name in drawnSizes when the theme has one, else the drawn one.
QIcon make(const QString& themeName);

// The picture in each of drawnSizes: drawn once at the largest size and scaled down from it.
QIcon drawn();

} // namespace ApplicationIcon
