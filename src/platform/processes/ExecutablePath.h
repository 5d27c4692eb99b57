#pragma once

#include <QByteArray>
#include <QString>

// The running program's own file (/proc/self/exe), resolved; empty when it cannot be read.
QString executablePath();

// The same file's name as the system knows it, bytes unchanged (a name need not be UTF-8); empty
// when it cannot be read.
QByteArray executableFile();
