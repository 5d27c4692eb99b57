#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <optional>
#include <utility>

// A real HTTP/1.1 server on 127.0.0.1 for one test: it reads each request whole (headers and a
// Content-Length body), writes it down and answers with the response it was given, or never
// answers when it has none.
class LocalHttpServer final : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                ++open_;
                connect(socket, &QTcpSocket::disconnected, this, [this] { --open_; });
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    // status with a body; the body is JSON unless a type is given.
    void answer(int status, const QByteArray& body = {}, const QByteArray& type = "application/json",
                const QByteArray& extraHeaders = {})
    {
        response_ = "HTTP/1.1 " + QByteArray::number(status) + " Reply\r\nContent-Type: " + type
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders
            + "\r\n" + body;
    }
    // Requests from now on wait for answerWaiting().
    void neverAnswer() { response_.reset(); }
    // Requests from now on get these bytes and then nothing more, the connection left open: a
    // reply cut short.
    void answerAndStall(const QByteArray& bytes)
    {
        response_ = bytes;
        keepOpen_ = true;
    }
    // Requests from now on get the status and a body that never ends, written as fast as the
    // client takes it, until the client goes.
    void answerEndlessly(int status)
    {
        answerAndStall("HTTP/1.1 " + QByteArray::number(status) + " Reply\r\nContent-Type: application/json\r\n"
                       "Connection: close\r\n\r\n");
        endless_ = true;
    }
    // The body bytes written so far by endless answers.
    qint64 streamed() const { return streamed_; }
    // Whether every connection the server took has been closed by its client.
    bool allClosed() const { return open_ == 0; }
    // Answers the requests that wait, as answer() would, and every later one.
    void answerWaiting(int status, const QByteArray& body = {})
    {
        answer(status, body);
        for (const QPointer<QTcpSocket>& socket : std::exchange(waiting_, {})) {
            if (socket) {
                socket->write(*response_);
                socket->disconnectFromHost();
            }
        }
    }

    QUrl url(const QString& path = QStringLiteral("/api/feedback")) const
    {
        QUrl result;
        result.setScheme(QStringLiteral("http"));
        result.setHost(QStringLiteral("127.0.0.1"));
        result.setPort(server_.serverPort());
        result.setPath(path);
        return result;
    }

    const QList<Request>& requests() const { return requests_; }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffers_.remove(socket);
        requests_.append(request);
        if (!response_) {
            waiting_.append(socket);
            return;
        }
        socket->write(*response_);
        if (endless_) {
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
            feed(socket);
        } else if (!keepOpen_) {
            socket->disconnectFromHost();
        }
    }

    void feed(QTcpSocket* socket)
    {
        static const QByteArray chunk(64 * 1024, 'x');
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size()) {
            socket->write(chunk);
            streamed_ += chunk.size();
        }
    }

    QTcpServer server_;
    std::optional<QByteArray> response_ = QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    QMap<QTcpSocket*, QByteArray> buffers_;
    QList<Request> requests_;
    QList<QPointer<QTcpSocket>> waiting_;
    bool keepOpen_ = false;
    bool endless_ = false;
    qint64 streamed_ = 0;
    int open_ = 0;
};
