#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One running copy per user and per development root. The first copy listens on a local socket in
// the user's runtime folder; a later launch connects, asks it to show itself and ends. A
// connection from another user is closed unheard. Main thread only.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // The socket of this user and root; none without a usable runtime folder.
    static std::optional<QString> socketPath(const std::optional<QString>& root);

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running copy to show itself; true when one answered within the time given.
    bool reachRunning(int milliseconds = 2000) const;
    // Starts listening, taking over a socket nobody answers on; false when it cannot.
    bool listen();

    const QString& path() const { return path_; }

    // The message a later launch sends.
    static inline const QByteArray showMessage = QByteArrayLiteral("show\n");
    static inline const QByteArray answer = QByteArrayLiteral("ok\n");

Q_SIGNALS:
    // A later launch of the same user asked this copy to show itself.
    void activated();

private:
    void accept();
    void read(QLocalSocket* socket);

    QString path_;
    QLocalServer* server_;
};
