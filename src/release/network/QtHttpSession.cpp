/*
 * Translates a transport request into a Qt one, starts it on the session's manager and wraps the
 * reply in an exchange that owns it. The request's body is used only for a post.
 */
#include "release/network/QtHttpSession.h"

#include "release/network/QtHttpExchange.h"

#include <QNetworkRequest>

QtHttpSession::QtHttpSession()
{
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

std::unique_ptr<HttpTransport::Exchange> QtHttpSession::send(const HttpTransport::Request& request)
{
    QNetworkRequest wire(request.url);
    for (const auto& [name, value] : request.headers)
        wire.setRawHeader(name, value);
    // The feed must come from the server each time, so the cache is neither read nor written.
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Limits the time without any transfer, not the whole exchange; a slow but steady reply needs
    // the caller's own timer.
    wire.setTransferTimeout(int(request.idleLimit.count()));
    QNetworkReply* reply = request.method == HttpTransport::Request::Method::post ? network_.post(wire, request.body)
                                                                                   : network_.get(wire);
    return std::make_unique<QtHttpExchange>(*reply, request.bodyLimit);
}
