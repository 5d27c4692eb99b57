#pragma once

#include <QString>

class AppDelegate;
class QObject;

// The live objects of the running application that a harness run asks for by label: "model",
// "desktop", "menuBar", "browser", "setupWindow" and "systemEvents". Null for any other label or while the
// object does not exist yet.
QObject* harnessPart(const AppDelegate& delegate, const QString& label);
