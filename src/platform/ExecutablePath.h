#pragma once

#include <QString>

// The running program's own file (/proc/self/exe), resolved; empty when it cannot be read.
QString executablePath();
