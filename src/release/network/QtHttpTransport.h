#pragma once

#include "release/HttpTransport.h"

#include <QObject>

// The HTTP transport over Qt's network library: the root of the module tavelin-network.
class QtHttpTransport : public QObject, public HttpTransport {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVELIN_HTTP_TRANSPORT_IID)
    Q_INTERFACES(HttpTransport)

public:
    std::unique_ptr<Session> session() const override;
};
