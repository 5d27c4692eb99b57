#pragma once

#include "cabinet/model/CabinetActions.h"
#include "locker/LockerContext.h"
#include "paths/Paths.h"
#include "platform/model/ModelClock.h"
#include "release/Feedback.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AutoLock;
class BrowserController;
class ClosedWindowRelease;
class ColorScheme;
class CabinetModel;
class DesktopController;
class FeedbackAskTimer;
class FeedbackFlow;
class FeedbackView;
class LibsecretLibrary;
class LockerSetupFlow;
class LoginItem;
class NoteEditorView;
class LockerSetupView;
class MenuBar;
class PasswordController;
class PreviewWindow;
class Prefs;
class Updates;
class RecoveryEntryFlow;
class ReduceMotion;
class RecoveryEntryView;
class ShutdownWatcher;
class SettingsView;
class SystemEvents;
class DesktopWindowing;
class TerminationSignals;
class WelcomeFlow;
class WelcomeView;
class WindowShortcuts;
class WindowStyle;
class Workspace;
class QWidget;

// The running application's owner of every long-lived object: the cabinet model, the desktop
// panel's controller, the tray menu, the locker's auto-lock and the windows it shows on request.
// It answers the model's CabinetActions and carries every quit (menu, signals, session end,
// shutdown) through one requestQuit() that closes the locker first. Main thread only.
class AppDelegate final : public CabinetActions {
    Q_OBJECT

public:
    // Whether Tavelin opens when the user logs in, and the way to change it.
    struct LoginSwitch {
        std::function<bool()> isOn;
        std::function<void(bool)> set;

        explicit operator bool() const { return isOn && set; }
    };

    // What the delegate is made with: the application's own by default, a test's in tests.
    struct Setup {
        Paths::Root root;
        // Prefs::shared() when none.
        Prefs* prefs = nullptr;
        // What the menus show of the updater: Updates::shared() when none.
        Updates* updates = nullptr;
        // The desktop's style, motion setting and file handling: the process's own when none.
        ColorScheme* colorScheme = nullptr;
        ReduceMotion* reduceMotion = nullptr;
        Workspace* workspace = nullptr;
        // The locker's context, given the check of the user that the password window runs.
        std::function<LockerContext(LockerContext::Authenticate)> lockerContext;
        std::shared_ptr<ModelClock> clock = ModelClock::system();
        // Times the auto-lock's idle checks; coarse, as they come only every few seconds.
        std::shared_ptr<ModelClock> idleClock = ModelClock::coarse();
        // Ends the event loop once the quit has closed the locker.
        std::function<void()> terminate;
        // How long a quit waits for the locker to close before closing it at once.
        double lockLimitSeconds = 30;
        // Listens to the desktop: system events, SIGTERM and SIGINT, session end, shutdown.
        bool watchSystem = true;
        // Where logind is asked about shutdowns: the system bus when empty.
        QString systemBusAddress;
        // Where feedback goes; with neither a web site nor an address nothing asks for it.
        Feedback::Site site = Feedback::Site::built();
        // The login item; until there is one, a first tour's choice is kept for it.
        LoginSwitch loginItem;
        // How the window system stands the panel on the desktop: the platform's own when none.
        std::function<std::unique_ptr<DesktopWindowing>()> windowing;
        // The end-to-end harness drives the application: no tour, no feedback ask, no updater.
        bool scripted = false;

        // The application's, its key store calling through keyringLibrary.
        static Setup application(std::shared_ptr<const LibsecretLibrary> keyringLibrary);
    };

    // Seconds from the end of a first tour to the locker set-up asked for in it.
    static constexpr double lockerSetupAfterWelcome = 0.6;

    explicit AppDelegate(Setup setup, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch: removes copies an earlier run left, adopts the older settings, start().
    void didFinishLaunching();
    // The one-time start-up: shows the panel first; what its first frame does not need (the
    // papers folder's reading and watching, the window icon drawn by the shell) follows once it
    // is on screen, at settled(). Later calls change nothing.
    void start();
    // Seconds start-up waits at most for the panel to come on screen before it goes on.
    static constexpr double afterShownLimit = 2;
    bool started() const { return started_; }
    // A later launch of the application: raises the cabinet once started.
    void reopen();

    // Every quit: closes the locker (waiting at most the lock limit, and for an opening under way
    // to end), then locks at once, removes the handed-out copies and terminates. Later calls
    // while one runs change nothing.
    void requestQuit() override;
    bool isQuitting() const { return quitting_; }

    CabinetModel* model() const { return model_.get(); }
    DesktopController* desktop() const { return desktop_.get(); }
    // Made once the panel is on screen; none before.
    MenuBar* menuBar() const { return menuBar_.get(); }
    // The menus' shortcuts, answered in every window.
    WindowShortcuts* shortcuts() const { return shortcuts_.get(); }
    // Made when the papers browser is shown; forgotten a while after it closes.
    BrowserController* browser() const { return browser_.get(); }
    SystemEvents& systemEvents() const { return *events_; }
    QWidget* setupWindow() const;
    LockerSetupFlow* setupFlow() const { return setupFlow_.get(); }
    QWidget* recoveryWindow() const;
    QWidget* feedbackWindow() const;
    QWidget* settingsWindow() const;
    QWidget* noteWindow() const;
    // Made with the first preview; none before.
    QWidget* previewWindow() const;
    FeedbackFlow* feedbackFlow() const { return feedbackFlow_.get(); }
    // The feedback ask's checks; none when the ask is done or the harness drives the application.
    FeedbackAskTimer* feedbackAsk() const { return feedbackAsk_.get(); }

    // CabinetActions.
    void showLockerSetup() override;
    void showBrowser(const std::optional<QString>& path) override;
    void showNoteEditor() override;
    void showFeedback(const QString& source) override;
    void showRecoveryEntry(const std::optional<QString>& reason) override;
    void showSettings() override;
    void showCabinet() override;
    UpdateOffer updateOffer() const override;
    bool takesFeedback() const override;
    // The welcome tour, first run or replay; an open tour is only brought front.
    Q_INVOKABLE void showWelcome(bool replay);
    // The tour ended: skipped or its window closed (closedEarly), or finished.
    void welcomeFinished(WelcomeFlow& flow, bool closedEarly);
    // The settings window's "Show Welcome Tour…": a replay, nothing once the delegate is gone.
    std::function<void()> welcomeReplay();
    WelcomeView* welcomeWindow() const { return welcomeWindow_.get(); }
    WelcomeFlow* welcomeFlow() const { return welcomeFlow_.get(); }
    // Gives the delegate its login item, which takes a first tour's kept choice at once.
    void setLoginItem(LoginSwitch loginItem);
    const std::optional<bool>& keptLoginChoice() const { return keptLoginChoice_; }

Q_SIGNALS:
    // Start-up has finished, the panel on screen.
    void settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchSystem();
    void startAfterShown();
    void makeLocker();
    void seedBinders();
    void quitStep();
    void finishQuit();
    void closeSetupWindow();
    void closeRecoveryWindow();
    void startFeedbackAsk();
    void closeFeedbackWindow();
    void makeSettingsWindow();
    void makeNoteWindow();
    void makePreviewWindow();
    void welcomeClosed();
    // The windows made again on request that are closed now go, with what they drew.
    void forgetClosedWindows();
    void forgetWelcome();
    void applyLoginChoice(bool choice);
    static void present(QWidget* window);

    Setup setup_;
    bool started_ = false;
    bool quitting_ = false;
    bool finished_ = false;
    bool lockStarted_ = false;
    std::unique_ptr<ModelClock::Timer> lockLimit_;
    QMetaObject::Connection quitWatch_;

    std::unique_ptr<PasswordController> password_;
    std::unique_ptr<SystemEvents> events_;
    std::unique_ptr<CabinetModel> model_;
    std::unique_ptr<DesktopController> desktop_;
    std::unique_ptr<BrowserController> browser_;
    std::unique_ptr<MenuBar> menuBar_;
    bool settled_ = false;
    std::unique_ptr<WindowShortcuts> shortcuts_;
    std::unique_ptr<WindowStyle> style_;
    std::unique_ptr<AutoLock> autoLock_;
    std::unique_ptr<ClosedWindowRelease> release_;
    TerminationSignals* signals_ = nullptr;
    ShutdownWatcher* shutdown_ = nullptr;

public:
    ShutdownWatcher* shutdownWatcher() const { return shutdown_; }

private:

    std::unique_ptr<LockerSetupFlow> setupFlow_;
    std::unique_ptr<LockerSetupView> setupWindow_;
    std::unique_ptr<RecoveryEntryFlow> recoveryFlow_;
    std::unique_ptr<RecoveryEntryView> recoveryWindow_;

    std::unique_ptr<FeedbackAskTimer> feedbackAsk_;
    std::unique_ptr<FeedbackFlow> feedbackFlow_;
    std::unique_ptr<FeedbackView> feedbackWindow_;

    // Made on first use and kept while shown, and for a moment after they close.
    std::unique_ptr<LoginItem> loginItem_;
    std::unique_ptr<SettingsView> settingsWindow_;
    std::unique_ptr<NoteEditorView> noteWindow_;
    std::unique_ptr<PreviewWindow> previewWindow_;
    std::unique_ptr<WelcomeFlow> welcomeFlow_;
    std::unique_ptr<WelcomeView> welcomeWindow_;
    std::optional<bool> keptLoginChoice_;
};
