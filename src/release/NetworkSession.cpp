/*
 * Sends requests through a session taken from the module's transport on the first send and kept
 * from then on. When no transport can be had, callers still get an exchange, one whose
 * default-built response is already finished.
 */
#include "release/NetworkSession.h"

namespace {

// What an exchange comes to when there is no transport: nothing answered.
class UnansweredExchange final : public HttpTransport::Exchange {
public:
    QFuture<HttpTransport::Response> response() const override
    {
        return QtFuture::makeReadyFuture(HttpTransport::Response{});
    }
    std::optional<int> status() const override { return std::nullopt; }
    void abort() override {}
};

} // namespace

NetworkSession::NetworkSession(NetworkModule module)
    : module_(std::move(module))
{
}

NetworkSession::~NetworkSession() = default;

std::unique_ptr<HttpTransport::Exchange> NetworkSession::send(const HttpTransport::Request& request)
{
    // A failed attempt leaves session_ null, so the next send asks again.
    if (!session_) {
        if (const HttpTransport* transport = module_.transport())
            session_ = transport->session();
    }
    if (!session_)
        return std::make_unique<UnansweredExchange>();
    return session_->send(request);
}
