#pragma once

#include "locker/LockerKey.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class Locker;
class LoginItem;
class Prefs;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class SegmentedPicker;
class Workspace;

// The "Tavelin Settings" window: one grouped form, 460 x 620 (less on a screen that holds less;
// the form scrolls), that edits the settings in place (every control writes Prefs at once; there
// is no Apply; Escape closes it), shows the locker's state with the action that fits it, the
// open-at-login switch, the update controls when an updater runs, and the ways to the tour,
// feedback and support. Every row is read from the models whenever they change and each time the
// window is shown; the form keeps no choice of its own.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    // The updater's two controls; none when no updater runs in this build.
    struct UpdateControls {
        std::function<bool()> automaticChecks;
        std::function<void(bool)> setAutomaticChecks;
        std::function<void()> checkNow;
    };

    // What the shell gives the form besides the settings and the locker. The actions do nothing
    // once the shell is gone.
    struct Fields {
        std::function<void()> setUpLocker;
        std::function<void()> lockNow;
        std::function<void()> useRecoveryKey;
        std::function<void()> showWelcome;
        std::function<void()> editNote;
        // None in a build that takes no feedback: the button is left out.
        std::function<void()> sendFeedback;
        // Where the locker's key is saved, worked out at each call.
        std::function<LockerKey::Storage()> keyStorage;
        // Asked each time the form is shown: none, and the section says there are no updates.
        std::function<std::optional<UpdateControls>()> updates;
        // Empty: no support link.
        QUrl supportPage;
        // Empty: no "write to" caption.
        QString contactAddress;
        QString papersFolder;
        QString lockerFile;
        Workspace* workspace = nullptr;
    };

    SettingsView(Prefs& prefs, Locker& locker, LoginItem& loginItem, Fields fields, QWidget* parent = nullptr);

    // "a minute" for 1, else the number followed by " minutes".
    static QString idleText(int minutes);
    // The locker caption around idleText.
    static QString lockerCaption(int minutes);
    static QString keyText(LockerKey::Storage storage);

    static constexpr int contentWidth = 460;
    static constexpr int contentHeight = 620;

    // The form's sections, top to bottom (for reading the form as a user does).
    QList<QGroupBox*> sections() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QGroupBox* look();
    QGroupBox* inside();
    QGroupBox* desktop();
    QGroupBox* lockerSection();
    QGroupBox* updatesSection();
    QGroupBox* help();
    QGroupBox* footer();

    void fitScreen();
    void tintLink();
    void refresh();
    void refreshLocker();
    void refreshUpdates();
    void lockerAction();

    Prefs& prefs_;
    Locker& locker_;
    LoginItem& loginItem_;
    Fields fields_;
    QVBoxLayout* form_ = nullptr;

    SegmentedPicker* size_ = nullptr;
    SegmentedPicker* lighting_ = nullptr;
    QComboBox* plant_ = nullptr;
    QCheckBox* login_ = nullptr;
    QLabel* loginNote_ = nullptr;
    QLabel* lockerState_ = nullptr;
    QPushButton* lockerButton_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QList<QWidget*> lockerRows_;
    QLabel* key_ = nullptr;
    QComboBox* idle_ = nullptr;
    QLabel* lockerCaption_ = nullptr;
    QCheckBox* automaticUpdates_ = nullptr;
    QPushButton* checkNow_ = nullptr;
    QWidget* noUpdates_ = nullptr;
    QPushButton* link_ = nullptr;
};
