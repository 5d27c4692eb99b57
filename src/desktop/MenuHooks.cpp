/*
 * Builds the shared hooks on first use, leaving updates empty until it is set.
 */
#include "desktop/MenuHooks.h"

#include <QCoreApplication>

MenuHooks& MenuHooks::shared()
{
    static MenuHooks hooks{.quit = [] { QCoreApplication::quit(); }, .updates = {}};
    return hooks;
}
