#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The windows and raising that the cabinet model, the menus and the interaction view ask of the
// application shell, and what the menus show of it (quit, updates, feedback). The shell is the
// only implementation; the model holds it through a QPointer and drops its requests once the
// shell is gone.
class CabinetActions : public QObject {
    Q_OBJECT

public:
    // What the updater has to offer when a menu is built.
    struct UpdateOffer {
        // A newer version found and waiting to be installed.
        std::optional<QString> waitingVersion;
        // Whether an updater was started; without one nothing can be checked.
        bool updaterRunning = false;
        // Asks the updater to look for updates now.
        std::function<void()> check;
    };

    using QObject::QObject;

    // The locker set-up window, or an already set-up locker opened.
    virtual void showLockerSetup() = 0;
    // The papers browser at a binder's folder or a paper; at its top with none.
    virtual void showBrowser(const std::optional<QString>& path) = 0;
    virtual void showNoteEditor() = 0;
    // The feedback window; source names what asked ("menu", "settings", "ask").
    virtual void showFeedback(const QString& source) = 0;
    // The recovery-key window with the reason shown above its field.
    virtual void showRecoveryEntry(const std::optional<QString>& reason) = 0;
    virtual void showSettings() = 0;
    // The cabinet raised above the windows for a while.
    virtual void showCabinet() = 0;
    // "Quit Tavelin": the application's one quit request.
    virtual void requestQuit() = 0;
    // Asked each time a menu is built.
    virtual UpdateOffer updateOffer() const = 0;
    // Whether the build can take feedback (a web site or a contact address); without, the menus
    // have no "Send Feedback…".
    virtual bool takesFeedback() const = 0;
};
