#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Locker;

// The locker as the cabinet shows it: whether it is open (its papers shown, drops taken in),
// whether closing the doors must lock it, and opening it with the saved key with what went wrong
// told as the cabinet answers it. Owns the locker. Main thread only.
class LockerCompartment final : public QObject {
    Q_OBJECT

public:
    // Seconds a failure to open stays said.
    static constexpr double failureSeconds = 5;
    // Seconds the sentence stays when the locker closed on its own.
    static constexpr double noticeSeconds = 8;

    explicit LockerCompartment(std::unique_ptr<Locker> locker, QObject* parent = nullptr);
    ~LockerCompartment() override;

    Locker& locker() const { return *locker_; }
    bool isOpen() const;
    // The locker is open, opening or its volume still mounted.
    bool needsLocking() const;

    // Runs on by itself and never throws; an unlocking locker remembers to lock once it has opened.
    void lock();
    // Opens with the saved key. A key that must be typed asks for the recovery key, a cancelled
    // check is silent, any other failure is told with its sentence.
    void unlock();

Q_SIGNALS:
    void recoveryKeyNeeded(const QString& reason);
    void unlockFailed(const QString& reason);

private:
    void unlockFailedWith(std::exception_ptr error);

    std::unique_ptr<Locker> locker_;
};
