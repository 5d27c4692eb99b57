#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the menus reach beyond the cabinet model: the application's quit request and, once there
// is an updater, what it offers. One per process; the application sets it up at start-up.
struct MenuHooks {
    // What the updater has to offer when the menu is built.
    struct Updates {
        // A newer version found and waiting to be installed.
        std::optional<QString> waitingVersion;
        // Whether an updater was started; without one nothing can be checked.
        bool updaterRunning = false;
        // Asks the updater to look for updates now.
        std::function<void()> check;
    };

    // "Quit Tavelin": the application's one quit request. Quits the event loop until the
    // application points it at its own.
    std::function<void()> quit;
    // Asked each time a menu is built; none while there is no updater at all.
    std::function<Updates()> updates;
    // Whether the build can take feedback (a web site or a contact address); without, the menu
    // has no "Send Feedback…".
    bool takesFeedback = true;

    static MenuHooks& shared();
};
