#pragma once

#include "platform/model/ModelClock.h"
#include "release/FeedbackError.h"
#include "release/FeedbackPost.h"
#include "release/HttpTransport.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

// Posts feedback to the web site and maps the reply to what the user is told. A value: it keeps
// nothing between posts, so one sender serves every attempt of a form.
struct FeedbackSender {
    static constexpr double limitSeconds = 20;
    // The most of a reply that is read; a longer one is cut off and counts as unreachable.
    static constexpr qint64 bodyLimit = 64 * 1024;

    QUrl endpoint;
    // One per form; nothing of the exchange reaches the disk (see ephemeral()).
    std::shared_ptr<HttpTransport::Session> network;
    // Times the whole exchange: past the limit the post is given up as unreachable.
    std::shared_ptr<ModelClock> clock = ModelClock::system();
    double limit = limitSeconds;

    // A sender with its own session of the network module: no disk cache, cookies only in memory,
    // redirects not followed, certificates checked. The module is loaded with the first post.
    static FeedbackSender ephemeral(const QUrl& endpoint);

    // The post, as JSON, to the endpoint; none when the web site took it (any complete 2xx reply).
    // Never throws:
    // 400 and 413 are refusals (with the reply's "error" text when it has one), 429 is busy, and
    // everything else (no endpoint, no network module, transport failures, redirects, the time
    // limit, a reply cut short or longer than bodyLimit, any other status) is unreachable. A
    // redirect is never followed, so the body goes nowhere else.
    QCoro::Task<std::optional<FeedbackError>> send(FeedbackPost post) const;
};
