#pragma once

#include <QByteArray>
#include <QString>

// The "--cabinet-shots" developer mode: a fixed list of pictures of the cabinet, from models
// built in memory, written as PNG files into one folder. Touches no settings, papers folder or
// locker of the user's.
namespace CabinetShots {

// Makes the folder (an absolute path) with its parents, writes every picture into it, then prints
// the written paths on stdout, one a line. A picture that could not be written is said on stderr
// and not printed; the result is false when there was one.
bool render(const QString& folder);

// The scene pictures' pixels per point: TAVELIN_SHOT_SCALE, read once per process.
double pixelScale();

// The scale a value of TAVELIN_SHOT_SCALE gives: the whole text a decimal number, finite and
// in (0, 8]; anything else 2.
double scaleFrom(const QByteArray& text);

} // namespace CabinetShots
