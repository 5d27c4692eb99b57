#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class Locker;

// The state of the recovery-key window: the text typed, the sentence of the last failed
// attempt, and whether an attempt is running (one at a time). Main thread only; setters tell
// only of real changes.
class RecoveryEntryFlow final : public QObject {
    Q_OBJECT

public:
    explicit RecoveryEntryFlow(Locker& locker, QObject* parent = nullptr);

    Locker* locker() const;
    const QString& typed() const { return typed_; }
    const std::optional<QString>& error() const { return error_; }
    bool working() const { return working_; }
    bool isFinished() const { return finished_; }

    void setTyped(const QString& typed);
    // Something other than spaces and tabs was typed and no attempt is running.
    bool canOpen() const;

    // One attempt to open the locker with the text as typed (the locker normalizes it). It ends
    // the window when it returns, with whether the locker is now open; a failure's sentence
    // stays in the window. A locker that is not locked is not tried: the window says why.
    void open();
    // Ends the window; only the first call counts, so an attempt that returns after the user
    // cancelled ends nothing more.
    void finish(bool unlocked);

    // Spaces (any Unicode space) and tabs trimmed from both ends; line breaks stay.
    static QString trimmed(const QString& text);

Q_SIGNALS:
    void typedChanged();
    void errorChanged();
    void workingChanged();
    void finished(bool unlocked);

private:
    static QCoro::Task<> attempt(QPointer<RecoveryEntryFlow> flow, QPointer<Locker> locker, QString typed);
    void setError(std::optional<QString> error);
    void setWorking(bool working);

    QPointer<Locker> locker_;
    QString typed_;
    std::optional<QString> error_;
    bool working_ = false;
    bool finished_ = false;
};
