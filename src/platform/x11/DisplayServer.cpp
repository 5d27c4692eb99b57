/*
 * Reads only environment variables, without connecting to any display; a variable set to an empty
 * value counts as unset.
 */
#include "platform/x11/DisplayServer.h"

#include <QtGlobal>

namespace DisplayServer {

bool available()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace DisplayServer
