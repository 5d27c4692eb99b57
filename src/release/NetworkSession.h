#pragma once

#include "release/HttpTransport.h"
#include "release/NetworkModule.h"

#include <memory>

// A session of the network module, which is loaded with the first exchange rather than with the
// session. Without the module every exchange ends at once as unanswered. Main thread only.
class NetworkSession final : public HttpTransport::Session {
public:
    explicit NetworkSession(NetworkModule module = NetworkModule::shared());
    ~NetworkSession() override;

    std::unique_ptr<HttpTransport::Exchange> send(const HttpTransport::Request& request) override;

private:
    NetworkModule module_;
    std::unique_ptr<HttpTransport::Session> session_;
};
