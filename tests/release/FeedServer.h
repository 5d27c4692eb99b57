/*
 * Listens on the loopback address from construction on, at a free port that url() reports. Each
 * connection feeds answer(), which gathers bytes until the blank line that ends a request's head,
 * then counts the request and sends the canned reply. It all runs on signals, so a test must let
 * its event loop turn before requests() can rise.
 */
#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// An HTTP server on 127.0.0.1 that answers every request with one status line and body.
class FeedServer {
public:
    // Each line in headers must end with CRLF, because it is pasted straight before the Connection
    // line.
    explicit FeedServer(QByteArray statusLine = "200 OK", QByteArray body = {}, QByteArray headers = {})
        : statusLine_(std::move(statusLine))
        , body_(std::move(body))
        , headers_(std::move(headers))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(server_.serverPort())); }
    int requests() const { return requests_; }

private:
    void answer(QTcpSocket& socket)
    {
        request_ += socket.readAll();
        if (!request_.contains("\r\n\r\n"))
            return;
        request_.clear();
        ++requests_;
        socket.write("HTTP/1.1 " + statusLine_ + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body_.size()) + "\r\n" + headers_ + "Connection: close\r\n\r\n" + body_);
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray statusLine_;
    QByteArray body_;
    QByteArray headers_;
    QByteArray request_;
    int requests_ = 0;
};
