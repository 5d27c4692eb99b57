#pragma once

#include "release/HttpTransport.h"

#include <QNetworkAccessManager>

// A session over one network access manager: no disk cache is ever set, the cookie jar it starts
// with lives only in memory, redirects are not followed and TLS peers are verified by default
// (nothing here lowers that).
class QtHttpSession final : public HttpTransport::Session {
public:
    QtHttpSession();

    std::unique_ptr<HttpTransport::Exchange> send(const HttpTransport::Request& request) override;

private:
    QNetworkAccessManager network_;
};
