#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

// A reply's body, kept as it arrives and never more than a cap. Qt's own buffer is held to the cap
// too, so a server that sends without end is throttled by the connection rather than piled up in
// memory, and past the cap the reply is aborted. The reply must outlive the body.
class ReplyBody final : public QObject {
    Q_OBJECT

public:
    ReplyBody(QNetworkReply& reply, qint64 cap);

    const QByteArray& bytes() const { return bytes_; }
    // The reply finished with everything the server meant to send: not cut by a transport
    // failure, an abort (a time limit) or the cap. A reply with an error status is complete.
    bool complete() const;

private:
    void take();

    QNetworkReply& reply_;
    qint64 cap_;
    QByteArray bytes_;
    bool overflowed_ = false;
};
