#pragma once

#include "paths/Paths.h"

#include <QObject>
#include <QString>

#include <optional>

// "Launch at login": whether the desktop opens Tavelin when the user logs in, through an entry
// in the XDG autostart folder, and a sentence for the user when a change failed. isOn always
// shows what the folder holds, never merely what was asked for. Main thread only.
class LoginItem final : public QObject {
    Q_OBJECT

public:
    struct Setup {
        // The autostart folder.
        QString folder;
        // The file name of the program the entry opens, as the system knows it (it need not be
        // UTF-8): the AppImage file when Tavelin runs from one.
        QByteArray program;

        // The user's autostart folder, or "Autostart" inside the development root.
        static Setup application(const Paths::Root& root = Paths::devRoot());
    };

    explicit LoginItem(Setup setup = Setup::application(), QObject* parent = nullptr);

    bool isOn() const { return isOn_; }
    const std::optional<QString>& note() const { return note_; }

    // Adds or removes the entry, then reads the state back. Never throws.
    void set(bool on);
    // Reads the state again (the window that shows it does so each time it is shown).
    void refresh();

    // Whether Tavelin opens at login now: the welcome tour's starting choice on a replay.
    static bool currentlyOn(const Setup& setup = Setup::application());
    // The end of a first tour: applies the user's choice when it differs from the current state.
    static void applyChoice(bool choice, const Setup& setup = Setup::application());

Q_SIGNALS:
    void isOnChanged();
    void noteChanged();

private:
    void setIsOn(bool on);
    void setNote(const std::optional<QString>& note);

    Setup setup_;
    bool isOn_ = false;
    std::optional<QString> note_;
};
