#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

// HTTP over Qt's network library. That library and what it pulls in (Kerberos, the proxy
// resolver) cost every start of the application their loading, while only the feedback form and
// the updater use it, and only later, so the transport lives in a module of its own
// (NetworkSession loads it on the first exchange).
class HttpTransport {
public:
    struct Request {
        enum class Method { get, post };

        Method method = Method::get;
        QUrl url = {};
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        QByteArray body = {};
        // Without a byte moving for this long the exchange is cut; the caller bounds the whole.
        std::chrono::milliseconds idleLimit{20000};
        // The most of the reply's body that is read; past it the exchange is cut. The connection
        // is read no faster than that, so a server sending without end is held back, not piled up.
        qint64 bodyLimit = 64 * 1024;
    };

    struct Response {
        // None when nothing answered: no network, refused, timed out, TLS failed, aborted.
        std::optional<int> status = {};
        QByteArray body = {};
        // Everything the server meant to send arrived: not cut by a transport failure, an abort
        // or the body limit. A reply with an error status is complete.
        bool complete = false;
    };

    // One request under way. Dropping it aborts what still runs.
    class Exchange {
    public:
        virtual ~Exchange() = default;
        // Finished once the exchange ended, whichever way; never canceled.
        virtual QFuture<Response> response() const = 0;
        // The status, once the reply's headers have come.
        virtual std::optional<int> status() const = 0;
        // Cuts the exchange short; it ends as incomplete.
        virtual void abort() = 0;
    };

    // Exchanges sharing one connection pool and cookies kept only in memory; nothing reaches the
    // disk, redirects are never followed and certificates are checked. Main thread only.
    class Session {
    public:
        virtual ~Session() = default;
        virtual std::unique_ptr<Exchange> send(const Request& request) = 0;
    };

    virtual ~HttpTransport() = default;

    virtual std::unique_ptr<Session> session() const = 0;
};

#define TAVELIN_HTTP_TRANSPORT_IID "app.tavelin.HttpTransport/1"
Q_DECLARE_INTERFACE(HttpTransport, TAVELIN_HTTP_TRANSPORT_IID)
