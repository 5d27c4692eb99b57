/*
 * Gives each caller a new session with its own network access manager.
 */
#include "release/network/QtHttpTransport.h"

#include "release/network/QtHttpSession.h"

std::unique_ptr<HttpTransport::Session> QtHttpTransport::session() const
{
    return std::make_unique<QtHttpSession>();
}
