#pragma once

#include "onboarding/WelcomeFlow.h"
#include "platform/model/Clock.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class Animator;
class MotionStore;
class Page;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class WelcomeStage;

// The welcome tour's window: the stage on the left, the page of the flow's step on the right with
// the page dots and the buttons below it. It only shows the flow and calls it: it never changes a
// setting itself. Pages come in from 14 points to the right while fading in over 0.25 s (only
// fading with reduced motion). Return presses the primary button, Escape "Skip". Closing it says
// closed(); the owner decides what that means for the tour.
class WelcomeView final : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        // The locker's key is sealed to this computer's own device key (a longer locker text).
        bool sealedKey = false;
        // The application's menu icon, drawn as a template in ink on the last page.
        QIcon menuIcon;
        // Whether the user asked for less motion; never when none.
        std::function<bool()> reduceMotion;
        // Times the page changes; the steady clock when none.
        std::shared_ptr<const Clock> clock;
    };

    static constexpr int width = 820;
    static constexpr int height = 520;
    static constexpr double slide = 14;
    static constexpr double fadeSeconds = 0.25;
    static const QString title;

    WelcomeView(WelcomeFlow& flow, Setup setup, QWidget* parent = nullptr);
    ~WelcomeView() override;

    WelcomeFlow& flow() const { return flow_; }
    // The colours follow the desktop's dark style.
    bool isDark() const { return dark_; }
    void setDark(bool dark);

    WelcomeStage* stage() const { return stage_; }
    // The page of the current step, for the shell's tests and the screenshots.
    Page* page() const { return page_; }
    Animator& animator() const { return *animator_; }

Q_SIGNALS:
    // The window was closed by its close button (or by the owner).
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Tone { paper, ink, secondary, done, dot, chip, accent };
    QColor tone(Tone tone) const;

    void showStep(bool animated);
    Page* makePage();
    void fillPutAway(Page& page);
    void fillLocker(Page& page);
    void fillYours(Page& page);
    QWidget* doneLine(const QString& text);
    QCheckBox* checkbox(const QString& text, bool (WelcomeFlow::*get)() const, void (WelcomeFlow::*set)(bool),
                        void (WelcomeFlow::*changed)());
    QWidget* menuHint();
    void showFooter();
    void primary();
    void placePages();
    void stylePrimary();

    WelcomeFlow& flow_;
    Setup setup_;
    bool dark_ = false;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<MotionStore> motion_;
    WelcomeStage* stage_ = nullptr;
    QWidget* pages_ = nullptr;
    Page* page_ = nullptr;
    QPointer<Page> leaving_;
    QHBoxLayout* footer_ = nullptr;
    QWidget* dots_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* primary_ = nullptr;
};
