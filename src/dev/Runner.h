#pragma once

#include "dev/MenuWalk.h"
#include "dev/QuitMonitor.h"
#include "dev/ScriptedDrag.h"
#include "platform/processes/ProcessUsage.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>

class QAction;
class QSystemTrayIcon;
struct PerfFigures;

// What a runner's waits read and how they pause: the steady clock and a timer by default; tests
// give a clock moved by hand.
struct RunnerPace {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep;
    // The process's processor seconds so far.
    std::function<double()> cpu = ProcessUsage::cpuSeconds;
};

// One harness run over the live application: the report it writes into its out folder, the
// fixtures it makes on the fake desktop, snapshots of the cabinet and the scripted input. Lives on
// the main thread; its waits let the application's own work go on between steps.
class Runner {
public:
    // The live object the application holds under a label ("model", "desktop", "menuBar",
    // "browser", "setupWindow", "setupFlow", "welcomeFlow"), looked up afresh at each use; null when there is none.
    using Parts = std::function<QObject*(const QString& label)>;
    using Pace = RunnerPace;

    // The cabinet's design rectangles (560 x 650 points, y down) the scripted drops aim at.
    static constexpr QRectF doors{133, 125, 294, 424};
    static constexpr QRectF interior{138, 130, 284, 414};
    static constexpr QRectF locker{292, 280, 112, 110};
    static constexpr QRectF plant{160, 14, 96, 92};

    // The fake desktop is "Desktop" in the root, made here.
    Runner(QString out, const QString& root, Parts parts, std::FILE* output = stdout, Pace pace = {});

    const QString& out() const { return out_; }
    const QString& desk() const { return desk_; }
    const QStringList& lines() const { return lines_; }
    int failures() const { return failures_; }
    int step() const { return step_; }

    // A PASS or FAIL line, printed and flushed; the detail is only worked out for a failure.
    void check(const QString& id, const QString& name, bool result, const std::function<QString()>& detail = {});
    // A NOTE line, flushed, not printed.
    void note(const QString& text);
    // Any other line (CRASH, PERF, MENU, SUMMARY) as given; neither printed nor flushed.
    void add(const QString& line);
    // Rewrites report.txt whole, atomically; a failure is ignored.
    void flush();
    // The next numbered picture of the live cabinet.
    void snap(const QString& name);
    // A file on the fake desktop with the text; its path.
    QString make(const QString& name, const QString& contents);

    template <typename T>
    T* part(const QString& label) const
    {
        return qobject_cast<T*>(parts_ ? parts_(label) : nullptr);
    }

    // True as soon as the condition holds; after the deadline, one last look decides.
    QCoro::Task<bool> wait(double seconds, std::function<bool()> condition);

    // A drop at a design point onto the panel's content view; whether the application took it.
    bool drop(QPointF at, bool copyOnly, const ScriptedDrag::Fill& fill);
    bool drop(const QList<QUrl>& files, QPointF at, bool copyOnly);

    // The end-to-end scenario, stretch after stretch; it ends with the summary line and the
    // application's own quit.
    QCoro::Task<> full();

    // The run that opens a new locker and kills the process with it open.
    QCoro::Task<> crash();

    // The performance run: thirteen PERF lines, the last the memory after a stretch of use, one flush, then the application quits with status 0.
    QCoro::Task<> perf();
    // The menu benchmark: a MENU line after each walk of the menu, with the panel shown and then
    // hidden; then the application quits with status 0.
    QCoro::Task<> menuBench();
    // The process's processor percent over a pause of that many seconds, divided by the time that
    // really passed.
    QCoro::Task<double> percent(double seconds);
    // A pause on the runner's clock.
    QCoro::Task<> pause(double seconds);

    // The crash run's line for a locker that did not open; the recovery key never shows in it, with
    // or without its dashes, whatever the failure's sentence says.
    static QString crashFailure(const std::exception_ptr& error, const QString& recoveryKey);
    // A failure's sentence with the recovery key, with or without its dashes, blanked out.
    static QString withoutKey(const std::exception_ptr& error, const QString& recoveryKey);
    // "%02d-<name>.png" for the step counted with this snapshot.
    static QString snapshotName(int step, const QString& name);
    // The item at the end of the path of exact titles; null when a title is missing.
    static QAction* menuItem(const QList<QAction*>& items, const QStringList& path);
    // Fires a found item's action as a click would, without opening its menu.
    static void fire(QAction* item);
    // Where a design point lies in the panel at the cabinet size's scale.
    static QPointF panelPoint(QPointF design, double scale);

    // The end of the scenario's watch for its own quit event; it outlives the run's task.
    static inline QPointer<QuitMonitor> quitMonitor;

private:
    // A run that cannot go on: the reason in a NOTE line of the report, then the application
    // quits with the failed harness's status.
    void giveUp(const QString& why);
    static constexpr int failedStatus = 1;

    // The per-call figures that stop the main thread: pointer, hover and cover checks.
    void measureCalls(PerfFigures& figures);
    // Main-thread milliseconds per move of a large picture dragged over the cabinet; none when it
    // could not run.
    std::optional<double> measureDragHover();
    // Walks the pointer through the menu with posted moves at 30 a second.
    QCoro::Task<MenuWalk> walk(QSystemTrayIcon& item, int moves);
    // One walk and its MENU line, flushed; a walk without a figure adds a NOTE.
    QCoro::Task<> menuRun(QSystemTrayIcon& item, const QString& label);
    // A paper dropped into the open locker and dragged out again, so the crash leaves a handed-out
    // copy for the watchdog to remove; whether the copy is on disk now.
    QCoro::Task<bool> handOutFromLocker();

    QString out_;
    QString desk_;
    Parts parts_;
    std::FILE* output_;
    Pace pace_;
    QStringList lines_;
    int failures_ = 0;
    int step_ = 0;
};
