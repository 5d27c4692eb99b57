#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <variant>

class Locker;
class QClipboard;

// The state of the locker set-up window: which step it shows, the recovery key made for this
// set-up (the only key shown and the only one the locker is made with), the confirmation typed
// so far and whether the key was copied. Its operations are what the window's buttons do. Main
// thread only; setters tell only of real changes.
class LockerSetupFlow final : public QObject {
    Q_OBJECT

public:
    struct Intro {
        friend bool operator==(const Intro&, const Intro&) = default;
    };
    struct Key {
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Confirm {
        friend bool operator==(const Confirm&, const Confirm&) = default;
    };
    struct Creating {
        friend bool operator==(const Creating&, const Creating&) = default;
    };
    struct Done {
        friend bool operator==(const Done&, const Done&) = default;
    };
    // Making the locker failed, with the sentence the user reads.
    struct Failed {
        QString sentence;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    using Step = std::variant<Intro, Key, Confirm, Creating, Done, Failed>;

    // Makes a new recovery key; throws std::runtime_error when the system's random source fails.
    explicit LockerSetupFlow(Locker& locker, QObject* parent = nullptr);

    Locker* locker() const;
    const Step& step() const { return step_; }
    const QString& key() const { return key_; }
    const QString& typed() const { return typed_; }
    bool copied() const { return copied_; }
    bool isFinished() const { return finished_; }

    void setTyped(const QString& typed);
    // The typed text is the key's last group.
    bool matches() const;
    // The typed text has five letters or digits and still does not match: time to say why.
    bool showsMismatch() const;

    // intro → key ("Continue"), key → confirm ("I've Saved It").
    void showKey();
    void showConfirm();
    // confirm → key, the typed text emptied first ("Back").
    void back();
    // Puts the key on the clipboard, marked secret and cleared after a minute; "Copied" from now on.
    void copyKey(QClipboard* clipboard);
    // Makes the locker with the key, once the typed group matches and no making is under way; the
    // step goes to creating, then done or failed. Runs to its end even if the window closes.
    void create();
    // The user leaves the flow: true from the done step, false from every other way out. Only
    // the first call counts.
    void finish(bool done);

Q_SIGNALS:
    void stepChanged();
    void typedChanged();
    void copiedChanged();
    void finished(bool done);

private:
    static QCoro::Task<> make(QPointer<LockerSetupFlow> flow, QPointer<Locker> locker, QString key);
    void setStep(Step step);

    QPointer<Locker> locker_;
    Step step_ = Intro{};
    QString key_;
    QString typed_;
    bool copied_ = false;
    bool finished_ = false;
};
