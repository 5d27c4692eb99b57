#include "app/AppDelegate.h"

#include "app/ClosedWindowRelease.h"
#include "app/MenuBar.h"
#include "app/StatusIcon.h"
#include "app/UpdateStart.h"
#include "app/WindowStyle.h"
#include "browser/BrowserController.h"
#include "browser/BrowserPanel.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/LockerCompartment.h"
#include "desktop/DesktopContentView.h"
#include "desktop/DesktopController.h"
#include "desktop/PreviewWindow.h"
#include "desktop/WindowShortcuts.h"
#include "draw/ImageCache.h"
#include "files/BinderOps.h"
#include "files/Handoff.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "locker/AutoLock.h"
#include "locker/Locker.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerSetupFlow.h"
#include "locker/LockerSetupView.h"
#include "locker/PasswordController.h"
#include "locker/RecoveryEntryFlow.h"
#include "locker/RecoveryEntryView.h"
#include "locker/Ticker.h"
#include "onboarding/Onboarding.h"
#include "onboarding/WelcomeFlow.h"
#include "onboarding/WelcomeView.h"
#include "platform/desktop/ColorScheme.h"
#include "platform/desktop/DesktopWorkspace.h"
#include "platform/desktop/ReduceMotion.h"
#include "platform/files/FileOps.h"
#include "platform/model/UserError.h"
#include "platform/processes/TerminationSignals.h"
#include "platform/session/ShutdownWatcher.h"
#include "platform/session/SystemEvents.h"
#include "platform/session/SystemEventsFeed.h"
#include "platform/x11/DesktopWindowing.h"
#include "release/Feedback.h"
#include "release/FeedbackAsk.h"
#include "release/FeedbackFlow.h"
#include "release/FeedbackSender.h"
#include "release/LoginItem.h"
#include "release/LoginItem.h"
#include "release/Updater.h"
#include "release/Updates.h"
#include "settings/Prefs.h"
#include "windows/FeedbackView.h"
#include "windows/NoteEditorView.h"
#include "windows/SettingsView.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QScreen>
#include <QSessionManager>

#include <csignal>

namespace {

// Whether the user asks for less motion, read anew each time: the setting may change while Tavelin runs.
std::function<bool()> reducesMotion(CabinetModel* model)
{
    return [model = QPointer<CabinetModel>(model)] { return model && model->reducesMotion(); };
}

std::function<bool()> reducesMotion(ReduceMotion* setting)
{
    return [setting = QPointer<ReduceMotion>(setting)] { return setting && setting->isOn(); };
}

} // namespace

AppDelegate::Setup AppDelegate::Setup::application(std::shared_ptr<const LibsecretLibrary> keyringLibrary)
{
    Setup setup;
    setup.root = Paths::devRoot();
    setup.lockerContext = [root = setup.root, keyringLibrary](LockerContext::Authenticate authenticate) {
        return LockerContext::application(root, std::move(authenticate), keyringLibrary);
    };
    setup.terminate = [] { QCoreApplication::exit(0); };
    // Asked anew each time: the entry may have been changed outside Tavelin meanwhile.
    const LoginItem::Setup login = LoginItem::Setup::application(setup.root);
    setup.loginItem = {[login] { return LoginItem::currentlyOn(login); }, [login](bool on) { LoginItem(login).set(on); }};
    return setup;
}

AppDelegate::AppDelegate(Setup setup, QObject* parent)
    : CabinetActions(parent)
    , setup_(std::move(setup))
    , events_(std::make_unique<SystemEvents>())
{
    if (!setup_.clock)
        setup_.clock = ModelClock::system();
    if (!setup_.updates)
        setup_.updates = &Updates::shared();
    if (!setup_.colorScheme)
        setup_.colorScheme = &ColorScheme::shared();
    if (!setup_.reduceMotion)
        setup_.reduceMotion = &ReduceMotion::shared();
    if (!setup_.workspace)
        setup_.workspace = &DesktopWorkspace::shared();
    if (!setup_.terminate)
        setup_.terminate = [] { QCoreApplication::exit(0); };
    if (setup_.watchSystem)
        watchSystem();
}

AppDelegate::~AppDelegate()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The windows go before the flows and the locker they show.
    settingsWindow_.reset();
    noteWindow_.reset();
    previewWindow_.reset();
    loginItem_.reset();
    welcomeWindow_.reset();
    welcomeFlow_.reset();
    setupWindow_.reset();
    recoveryWindow_.reset();
    feedbackWindow_.reset();
    setupFlow_.reset();
    recoveryFlow_.reset();
    feedbackFlow_.reset();
    feedbackAsk_.reset();
    autoLock_.reset();
    release_.reset();
    shortcuts_.reset();
    menuBar_.reset();
    desktop_.reset();
    model_.reset();
    style_.reset();
}

void AppDelegate::watchSystem()
{
    signals_ = new TerminationSignals({SIGTERM, SIGINT}, this);
    connect(signals_, &TerminationSignals::received, this, &AppDelegate::requestQuit);
    const QDBusConnection systemBus = setup_.systemBusAddress.isEmpty()
        ? QDBusConnection::systemBus()
        : QDBusConnection::connectToBus(setup_.systemBusAddress, QStringLiteral("tavelin-shutdown"));
    shutdown_ = new ShutdownWatcher(systemBus, this);
    connect(shutdown_, &ShutdownWatcher::shutdownStarting, this, &AppDelegate::requestQuit);
    // Every other way out of the event loop (the menu's quit, the window system's) comes here first.
    qApp->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(qApp)) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { requestQuit(); });
    }
    // The last word when the loop ends some other way: nothing stays open behind us.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!finished_)
            finishQuit();
    });
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !finished_) {
        event->ignore();
        requestQuit();
        return true;
    }
    return CabinetActions::eventFilter(watched, event);
}

void AppDelegate::didFinishLaunching()
{
    Handoff::purge();
    // The move offer ran before this process took the single-instance socket (TavelinApp).
    Paths::adoptOldDefaults(setup_.root);
    start();
}

void AppDelegate::start()
{
    if (started_)
        return;
    started_ = true;
    Prefs& prefs = setup_.prefs ? *setup_.prefs : Prefs::shared();

    password_ = std::make_unique<PasswordController>();
    auto locker = std::make_unique<Locker>(setup_.lockerContext(password_->authentication()));
    locker->cleanUpAfterCrash();

    const QString folder = Paths::tavelinFolder(setup_.root);
    // Made now for drops on the first frame; read and watched once the panel is on screen
    // (startAfterShown).
    FileOps::makePath(folder);
    auto shelf = std::make_unique<ShelfStore>(folder, ShelfStore::Options{.createIfMissing = true, .organizesBinders = true});

    if (!prefs.bindersSeeded()) {
        // Binders already there count as seeded: none is added to them, then or later.
        if (BinderOps::listed(folder).isEmpty())
            BinderOps::seedStarters(folder);
        prefs.setBindersSeeded(true);
    }

    model_ = std::make_unique<CabinetModel>(prefs, std::move(shelf), std::move(locker), setup_.clock);
    model_->setActions(this);
    model_->setWorkspace(setup_.workspace);
    model_->setReduceMotion(reducesMotion(setup_.reduceMotion));
    Onboarding::watch(*model_);

    // Before any window, so each is made in the desktop's style.
    style_ = std::make_unique<WindowStyle>(*setup_.colorScheme);
    desktop_ = setup_.windowing ? std::make_unique<DesktopController>(*model_, setup_.windowing())
                                : std::make_unique<DesktopController>(*model_);
    desktop_->content().followColorScheme(*setup_.colorScheme);
    desktop_->content().useImageCache(ImageCache::shared());
    desktop_->place();
    desktop_->show();
    release_ = std::make_unique<ClosedWindowRelease>(setup_.clock, desktop_->panel(), [this] { forgetClosedWindows(); });

    // The tray is made with the panel, before either is on screen: a tray made once the panel is up
    // leaves links dragged from a web browser without their hover over the cabinet.
    menuBar_ = std::make_unique<MenuBar>(*model_, *setup_.colorScheme);
    shortcuts_ = std::make_unique<WindowShortcuts>(*model_);
    // Space on the shelves or in the browser, and the menus' "Preview", all come here first.
    connect(&model_->quickLook(), &QuickLookController::presented, this, &AppDelegate::makePreviewWindow);

    QPointer<CabinetModel> model(model_.get());
    autoLock_ = std::make_unique<AutoLock>(
        model_->locker(), *events_, [&prefs] { return prefs.lockerIdleMinutes() * 60.0; },
        [model] {
            if (model)
                model->forgetLockerSelection();
        },
        std::make_unique<Ticker>(setup_.idleClock));
    if (shutdown_)
        connect(&model_->locker(), &Locker::openChanged, shutdown_, &ShutdownWatcher::setDelaysShutdown);

    // The welcome tour decides on the hints once it ends; the harness never sees it.
    if (prefs.welcomeDone() || setup_.scripted)
        Onboarding::begin(*model_);
    else
        showWelcome(false);
    startFeedbackAsk();
    UpdateStart::start(*model_, *setup_.updates, setup_.scripted);

    // The rest waits until the panel is on screen; a panel the window system never exposes
    // holds it up only so long.
    connect(desktop_.get(), &DesktopController::shown, this, &AppDelegate::startAfterShown);
    setup_.clock->after(afterShownLimit, this, [this] { startAfterShown(); });
}

void AppDelegate::startAfterShown()
{
    if (settled_ || !model_)
        return;
    settled_ = true;
    // A big papers folder's listing would compete with the panel's first frame on a small machine;
    // the panel shows its drawers empty for that moment, as it would while any reading runs.
    QCoro::Task<> scanning = model_->shelf().start();
    // Sleep, screen lock and idle time matter once the locker can be opened, from the panel; their
    // bus conversations would otherwise run beside the first frame.
    if (setup_.watchSystem)
        SystemEventsFeed::attach(*events_);
    Q_EMIT settled();
}

// The harness drives the cabinet's bubbles itself: no ask gets in its way.
void AppDelegate::startFeedbackAsk()
{
    if (!setup_.scripted && setup_.site.takesFeedback())
        feedbackAsk_ = FeedbackAsk::watch(*model_, setup_.clock);
}

void AppDelegate::reopen()
{
    if (started_)
        showCabinet();
}

void AppDelegate::showCabinet()
{
    if (desktop_)
        desktop_->raise();
}

CabinetActions::UpdateOffer AppDelegate::updateOffer() const
{
    return UpdateStart::menuState(*setup_.updates);
}

bool AppDelegate::takesFeedback() const
{
    return setup_.site.takesFeedback();
}

void AppDelegate::showWelcome(bool replay)
{
    if (!model_)
        return;
    if (welcomeWindow_) {
        present(welcomeWindow_.get());
        return;
    }
    const bool lockerReady = model_->locker().state() != Locker::State::notSetUp;
    const bool openAtLogin = replay ? setup_.loginItem && setup_.loginItem.isOn() : true;
    welcomeFlow_ = std::make_unique<WelcomeFlow>(model_->prefs(), replay, lockerReady, openAtLogin, setup_.root, setup_.clock);
    // The tour's cabinets move as the real one does.
    for (CabinetModel* demo : {&welcomeFlow_->demo(), &welcomeFlow_->lockerDemo()})
        demo->setReduceMotion(reducesMotion(setup_.reduceMotion));
    welcomeFlow_->setOnFinish([self = QPointer<AppDelegate>(this)](WelcomeFlow& flow, bool closedEarly) {
        if (self)
            self->welcomeFinished(flow, closedEarly);
    });

    WelcomeView::Setup look;
    look.sealedKey = model_->locker().context().enclave != nullptr;
    look.menuIcon = StatusIcon::icon(false);
    look.reduceMotion = reducesMotion(model_.get());
    welcomeWindow_ = std::make_unique<WelcomeView>(*welcomeFlow_, look);
    ColorScheme& scheme = *setup_.colorScheme;
    welcomeWindow_->setDark(scheme.isDark());
    connect(&scheme, &ColorScheme::changed, welcomeWindow_.get(), &WelcomeView::setDark);
    connect(welcomeWindow_.get(), &WelcomeView::closed, this, &AppDelegate::welcomeClosed);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        welcomeWindow_->move(screen->availableGeometry().center() - welcomeWindow_->rect().center());
    present(welcomeWindow_.get());
}

// The window's close button: the tour ends as closed early, unless it had ended already.
void AppDelegate::welcomeClosed()
{
    if (!welcomeWindow_)
        return;
    welcomeWindow_.release()->deleteLater();
    if (welcomeFlow_)
        welcomeFlow_->closedEarly();
}

void AppDelegate::welcomeFinished(WelcomeFlow& flow, bool closedEarly)
{
    if (model_)
        model_->prefs().setWelcomeDone(true);
    const bool replay = flow.replay();
    const bool openAtLogin = flow.openAtLogin();
    const bool wantsLocker = flow.wantsLocker();
    forgetWelcome();
    if (replay || !model_)
        return;
    if (!closedEarly)
        applyLoginChoice(openAtLogin);
    showCabinet();
    Onboarding::begin(*model_);
    if (wantsLocker && !closedEarly)
        setup_.clock->after(lockerSetupAfterWelcome, this, [this] { showLockerSetup(); });
}

// The flow may be the caller, and the window shows it: both go once the event loop comes back,
// the window first. The window is forgotten before it closes, so its closing ends nothing.
void AppDelegate::forgetWelcome()
{
    if (welcomeWindow_) {
        WelcomeView* window = welcomeWindow_.release();
        window->close();
        window->deleteLater();
    }
    if (welcomeFlow_)
        welcomeFlow_.release()->deleteLater();
}

std::function<void()> AppDelegate::welcomeReplay()
{
    return [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->showWelcome(true);
    };
}

void AppDelegate::setLoginItem(LoginSwitch loginItem)
{
    setup_.loginItem = std::move(loginItem);
    if (const std::optional<bool> kept = std::exchange(keptLoginChoice_, std::nullopt))
        applyLoginChoice(*kept);
}

void AppDelegate::applyLoginChoice(bool choice)
{
    if (!setup_.loginItem) {
        keptLoginChoice_ = choice;
        return;
    }
    if (setup_.loginItem.isOn() != choice)
        setup_.loginItem.set(choice);
}

void AppDelegate::showSettings()
{
    if (!model_)
        return;
    if (!settingsWindow_)
        makeSettingsWindow();
    present(settingsWindow());
}

// The form's actions come back here, and do nothing once the delegate is gone.
void AppDelegate::makeSettingsWindow()
{
    QPointer<AppDelegate> self(this);
    const auto call = [self](auto action) {
        return [self, action] {
            if (self && self->model_)
                action(*self);
        };
    };
    SettingsView::Fields fields;
    fields.setUpLocker = call([](AppDelegate& shell) { shell.showLockerSetup(); });
    fields.lockNow = call([](AppDelegate& shell) { shell.model_->closeLocker(); });
    fields.useRecoveryKey = call([](AppDelegate& shell) { shell.showRecoveryEntry(std::nullopt); });
    fields.showWelcome = call([](AppDelegate& shell) { shell.showWelcome(true); });
    fields.editNote = call([](AppDelegate& shell) { shell.showNoteEditor(); });
    if (setup_.site.takesFeedback())
        fields.sendFeedback = call([](AppDelegate& shell) { shell.showFeedback(QStringLiteral("settings")); });
    fields.keyStorage = [self] {
        return self && self->model_ ? LockerKey::storage(self->model_->locker().context()) : LockerKey::Storage::none;
    };
    fields.updates = [self]() -> std::optional<SettingsView::UpdateControls> {
        QPointer<Updater> updater(self ? self->setup_.updates->controller() : nullptr);
        if (!updater)
            return std::nullopt;
        return SettingsView::UpdateControls{
            [updater] { return updater && updater->automaticallyChecksForUpdates(); },
            [updater](bool on) {
                if (updater)
                    updater->setAutomaticallyChecksForUpdates(on);
            },
            [updater] {
                if (updater)
                    updater->checkForUpdates();
            }};
    };
    const Feedback::Site& site = setup_.site;
    fields.supportPage = Feedback::supportPage(site);
    fields.contactAddress = site.contactAddress;
    fields.papersFolder = Paths::tavelinFolder(setup_.root);
    fields.lockerFile = LockerPlaces::bundle(setup_.root);
    fields.workspace = &model_->workspace();

    loginItem_ = std::make_unique<LoginItem>(LoginItem::Setup::application(setup_.root));
    settingsWindow_ = std::make_unique<SettingsView>(model_->prefs(), model_->locker(), *loginItem_, std::move(fields));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        settingsWindow_->move(screen->availableGeometry().center() - settingsWindow_->rect().center());
}

void AppDelegate::showNoteEditor()
{
    if (!model_)
        return;
    if (!noteWindow_)
        makeNoteWindow();
    present(noteWindow());
}

// Done closes the window, which stays for the next request.
void AppDelegate::makeNoteWindow()
{
    QPointer<AppDelegate> self(this);
    noteWindow_ = std::make_unique<NoteEditorView>(model_->prefs(), [self] {
        if (self && self->noteWindow_)
            self->noteWindow_->close();
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        noteWindow_->move(screen->availableGeometry().center() - noteWindow_->rect().center());
}

// The one preview window for the cabinet and the browser, made on the first preview; from then on
// it follows the controller by itself.
void AppDelegate::makePreviewWindow()
{
    if (previewWindow_ || !model_)
        return;
    previewWindow_ = std::make_unique<PreviewWindow>(model_->quickLook());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        previewWindow_->move(screen->availableGeometry().center() - previewWindow_->rect().center());
    previewWindow_->present();
}

QWidget* AppDelegate::previewWindow() const
{
    return previewWindow_.get();
}

QWidget* AppDelegate::settingsWindow() const
{
    return settingsWindow_.get();
}

QWidget* AppDelegate::noteWindow() const
{
    return noteWindow_.get();
}

// A window on screen is brought front as it stands; a closed one is replaced by a new, empty form.
void AppDelegate::showFeedback(const QString& source)
{
    if (!model_ || !setup_.site.takesFeedback())
        return;
    if (feedbackWindow_ && feedbackWindow_->isVisible()) {
        present(feedbackWindow());
        return;
    }
    feedbackWindow_.reset();
    // A post still under way finishes without its form.
    feedbackFlow_ = std::make_unique<FeedbackFlow>(QString(), source, setup_.site,
        FeedbackSender::ephemeral(Feedback::endpoint(setup_.site)), Feedback::details());
    QPointer<AppDelegate> self(this);
    feedbackFlow_->setOnSent([self] {
        if (self && self->model_)
            FeedbackAsk::answered(*self->model_);
    });
    feedbackWindow_ = std::make_unique<FeedbackView>(*feedbackFlow_, [self] {
        if (self)
            self->closeFeedbackWindow();
    }, model_->workspace());
    feedbackWindow_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        feedbackWindow_->move(screen->availableGeometry().center() - feedbackWindow_->rect().center());
    present(feedbackWindow());
}

void AppDelegate::closeFeedbackWindow()
{
    if (feedbackWindow_)
        feedbackWindow_->close();
}

QWidget* AppDelegate::feedbackWindow() const
{
    return feedbackWindow_.get();
}

namespace {

template <typename Window>
bool dropIfClosed(std::unique_ptr<Window>& window)
{
    if (!window || window->isVisible())
        return false;
    window.reset();
    return true;
}

} // namespace

// Runs from the release's timer, never from inside a window's own code.
void AppDelegate::forgetClosedWindows()
{
    if (dropIfClosed(settingsWindow_))
        loginItem_.reset();
    dropIfClosed(noteWindow_);
    dropIfClosed(previewWindow_);
    dropIfClosed(feedbackWindow_);
    if (browser_ && !browser_->panel().isVisible())
        browser_.reset();
}

void AppDelegate::showBrowser(const std::optional<QString>& binderFolder)
{
    if (!model_)
        return;
    // A hidden window is placed anew as it shows: one forgotten after closing loses nothing.
    if (!browser_) {
        browser_ = std::make_unique<BrowserController>(*model_, [self = QPointer<AppDelegate>(this)]() -> std::optional<QRectF> {
            if (!self || !self->desktop_ || !self->desktop_->panel())
                return std::nullopt;
            return QRectF(self->desktop_->panel()->frameGeometry());
        });
    }
    browser_->show(binderFolder);
}

QWidget* AppDelegate::setupWindow() const
{
    return setupWindow_.get();
}

QWidget* AppDelegate::recoveryWindow() const
{
    return recoveryWindow_.get();
}

void AppDelegate::present(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void AppDelegate::showLockerSetup()
{
    if (!model_)
        return;
    Locker& locker = model_->locker();
    locker.refresh();
    if (locker.state() != Locker::State::notSetUp) {
        model_->openLocker();
        return;
    }
    if (!setupWindow_) {
        try {
            setupFlow_ = std::make_unique<LockerSetupFlow>(locker);
        } catch (const UserError& failure) {
            // No recovery key could be made (no random source, no crypto module): nothing was set up.
            model_->say(failure.message, LockerCompartment::failureSeconds);
            return;
        }
        QPointer<AppDelegate> self(this);
        setupWindow_ = std::make_unique<LockerSetupView>(*setupFlow_, [self](bool made) {
            if (!self)
                return;
            self->closeSetupWindow();
            if (made && self->model_)
                self->model_->openDoors();
        }, StepFade::Motion{setup_.clock, reducesMotion(model_.get())});
        setupWindow_->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setupWindow_->move(screen->availableGeometry().center() - setupWindow_->rect().center());
    }
    present(setupWindow());
}

// Forgotten when its flow finishes, so the next request makes a new one with a new key. The window
// may be the caller: it goes once the event loop comes back.
void AppDelegate::closeSetupWindow()
{
    if (!setupWindow_)
        return;
    setupWindow_->close();
    setupWindow_.release()->deleteLater();
    setupFlow_.release()->deleteLater();
}

void AppDelegate::showRecoveryEntry(const std::optional<QString>& reason)
{
    if (!model_)
        return;
    closeRecoveryWindow();
    recoveryFlow_ = std::make_unique<RecoveryEntryFlow>(model_->locker());
    QPointer<AppDelegate> self(this);
    RecoveryEntryFlow* flow = recoveryFlow_.get();
    recoveryWindow_ = std::make_unique<RecoveryEntryView>(*recoveryFlow_, reason, [self, flow](bool) {
        // A window replaced meanwhile ends nothing of its successor.
        if (self && self->recoveryFlow_.get() == flow)
            self->closeRecoveryWindow();
    });
    recoveryWindow_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        recoveryWindow_->move(screen->availableGeometry().center() - recoveryWindow_->rect().center());
    present(recoveryWindow());
}

void AppDelegate::closeRecoveryWindow()
{
    if (!recoveryWindow_)
        return;
    recoveryWindow_->close();
    recoveryWindow_.release()->deleteLater();
    recoveryFlow_.release()->deleteLater();
}

void AppDelegate::requestQuit()
{
    if (quitting_)
        return;
    quitting_ = true;
    if (!model_) {
        finishQuit();
        return;
    }
    Locker& locker = model_->locker();
    // Queued: a step never runs inside the locker's own change of state.
    quitWatch_ = connect(&locker, &Locker::stateChanged, this, &AppDelegate::quitStep, Qt::QueuedConnection);
    lockLimit_ = setup_.clock->start(setup_.lockLimitSeconds, [this] { finishQuit(); });
    quitStep();
}

// Waits for an opening under way to end, closes the locker once, and finishes when it settled.
void AppDelegate::quitStep()
{
    if (finished_ || !model_)
        return;
    Locker& locker = model_->locker();
    const Locker::State state = locker.state();
    if (state == Locker::State::unlocking || state == Locker::State::locking)
        return;
    const bool open = state == Locker::State::unlocked || locker.isMounted();
    if (open && !lockStarted_) {
        lockStarted_ = true;
        QCoro::Task<> locking = locker.lock();
        if (locker.state() == Locker::State::locking)
            return;
    }
    finishQuit();
}

void AppDelegate::finishQuit()
{
    if (finished_)
        return;
    finished_ = true;
    quitting_ = true;
    disconnect(quitWatch_);
    lockLimit_.reset();
    if (model_)
        model_->locker().lockNow();
    Handoff::purge();
    if (shutdown_)
        shutdown_->release();
    setup_.terminate();
}
