/*
 * Runs the application through scripted scenarios, performance measurements, a menu walk and a
 * deliberate sudden end, and gathers the results as lines that flush() writes to report.txt.
 * full(), perf(), menuBench() and crash() are the entry points; they are coroutines, so the event
 * loop keeps running while they wait. They find the live model and controller by name and act on
 * them directly or through synthetic events. Clock, sleep and CPU readings come from pace_, which
 * lets a caller supply its own. perf() and menuBench() end by exiting the application, crash() by
 * killing the process.
 */
#include "dev/Runner.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/PlantMotion.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "desktop/DesktopContentView.h"
#include "desktop/DesktopController.h"
#include "dev/PerfFigures.h"
#include "dev/PngWrite.h"
#include "dev/ScenarioDrops.h"
#include "dev/ScenarioLocker.h"
#include "dev/ScenarioMemory.h"
#include "dev/ScenarioOpening.h"
#include "dev/ScenarioPanel.h"
#include "dev/ScenarioSteps.h"
#include "dev/SceneShot.h"
#include "draw/Canvas.h"
#include "draw/LinearGradient.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "locker/RecoveryKey.h"
#include "platform/files/FileOps.h"
#include "platform/files/FilePath.h"
#include "platform/model/UserError.h"
#include "settings/CabinetSize.h"
#include "settings/Prefs.h"

#include <QAction>
#include <QBuffer>
#include <QApplication>
#include <QCoroTimer>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <array>
#include <cmath>
#include <csignal>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto pollInterval = 50ms;

// The sleep used when the caller supplies none: it suspends the coroutine and leaves the event
// loop free.
QCoro::Task<> steadySleep(std::chrono::milliseconds interval)
{
    co_await QCoro::sleepFor(interval);
}

std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// The open menu's window: the first visible pop-up taller than 150 pixels.
QMenu* openMenuWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (menu && menu->isVisible() && menu->windowType() == Qt::Popup && menu->frameGeometry().height() > 150)
            return menu;
    }
    return nullptr;
}

// Where the menu opens: at the tray icon when a tray shows it, else mid-screen.
QPoint menuPlace(const QSystemTrayIcon& tray)
{
    const QRect icon = tray.geometry();
    if (tray.isVisible() && icon.isValid())
        return icon.bottomLeft();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().center() - QPoint(100, 200) : QPoint(0, 0);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The snapshot's backdrop: warm paper from the top-left corner to the bottom-right one.
LinearGradient backdrop()
{
    return {{{QColor(244, 240, 233), 0.0}, {QColor(220, 213, 201), 1.0}}, {0, 0}, {1, 1}};
}

} // namespace

Runner::Runner(QString out, const QString& root, Parts parts, std::FILE* output, Pace pace)
    : out_(std::move(out))
    , desk_(FilePath::join(root, QStringLiteral("Desktop")))
    , parts_(std::move(parts))
    , output_(output)
    , pace_(std::move(pace))
{
    if (!pace_.sleep)
        pace_.sleep = steadySleep;
    FileOps::makePath(desk_);
}

// The detail is called only for a failed check, so a pass never pays for building it. The line
// also goes to output_ when there is one; note() and add() write to the report alone.
void Runner::check(const QString& id, const QString& name, bool result, const std::function<QString()>& detail)
{
    QString line = (result ? QStringLiteral("PASS  ") : QStringLiteral("FAIL  ")) + id + QStringLiteral("  ") + name;
    if (!result) {
        ++failures_;
        line += QStringLiteral("  \u2014 ") + (detail ? detail() : QString());
    }
    lines_.append(line);
    if (output_) {
        std::fputs((line + u'\n').toUtf8().constData(), output_);
        std::fflush(output_);
    }
    // Flushed after every check, so the report holds the results so far even if the process ends
    // suddenly.
    flush();
}

void Runner::note(const QString& text)
{
    lines_.append(QStringLiteral("NOTE  ") + text);
    flush();
}

// exit() only asks the event loop to stop and then returns, so a coroutine that calls this must
// still co_return itself.
void Runner::giveUp(const QString& why)
{
    note(why);
    QCoreApplication::exit(failedStatus);
}

// Leaves the file alone: the caller must call flush() once its lines are complete.
void Runner::add(const QString& line)
{
    lines_.append(line);
}

// Rewrites the whole report from lines_ each time. QSaveFile writes to a temporary file and
// replaces the report only on commit(), so a failed open or a short write leaves the previous
// report in place, and the lines stay in memory for the next flush.
void Runner::flush()
{
    QSaveFile file(FilePath::join(out_, QStringLiteral("report.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text;
    for (const QString& line : lines_)
        text += line.toUtf8() + '\n';
    if (file.write(text) == text.size())
        file.commit();
}

QString Runner::snapshotName(int step, const QString& name)
{
    // Step 3 named "doors" gives "03-doors.png"; from 100 on the number simply gets wider.
    return QStringLiteral("%1-%2.png").arg(step, 2, 10, QLatin1Char('0')).arg(name);
}

void Runner::snap(const QString& name)
{
    // Counted before the model is looked up, so later numbers stay in step with the calls even
    // when one yields no picture.
    ++step_;
    const auto* model = part<CabinetModel>(QStringLiteral("model"));
    if (!model)
        return;
    MotionStore motion; // everything at rest
    const DesktopRootView root{CabinetFrame::of(*model), motion, false};
    QImage image = SceneShot::canvasImage(root.size(), 2);
    if (image.isNull())
        return;
    {
        // The painter lives only in this block, because painting has to end before the image is
        // encoded.
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.fillRect(QRectF(QPointF(0, 0), root.size()), backdrop());
        root.paint(canvas);
    }
    writePNG(image, FilePath::join(out_, snapshotName(step_, name)));
}

QString Runner::make(const QString& name, const QString& contents)
{
    const QString path = FilePath::join(desk_, name);
    FileOps::makePath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents.toUtf8());
    return path;
}

// The condition is kept in the coroutine, but whatever its lambda captures by reference must live
// until the wait ends. Returns true as soon as the condition holds.
QCoro::Task<bool> Runner::wait(double seconds, std::function<bool()> condition)
{
    const auto deadline = pace_.now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(seconds));
    while (pace_.now() < deadline) {
        if (condition())
            co_return true;
        co_await pace_.sleep(pollInterval);
    }
    // One last test after the deadline catches a change during the final sleep, and lets a wait of
    // 0 seconds test the condition once.
    co_return condition();
}

// Descends one menu level per title: {"A", "B"} finds "A" among the items, then "B" in its
// submenu. Texts must match exactly and the first match wins; an empty path or a missing title
// gives null.
QAction* Runner::menuItem(const QList<QAction*>& items, const QStringList& path)
{
    QAction* current = nullptr;
    QList<QAction*> level = items;
    for (const QString& title : path) {
        current = nullptr;
        for (QAction* item : level) {
            if (item->text() == title) {
                current = item;
                break;
            }
        }
        if (!current)
            return nullptr;
        level = current->menu() ? current->menu()->actions() : QList<QAction*>{};
    }
    return current;
}

void Runner::fire(QAction* item)
{
    if (item)
        item->trigger();
}

QPointF Runner::panelPoint(QPointF design, double scale)
{
    // Only the design point is scaled; the band is added as it is. At scale 2, (10, 20) becomes
    // (20, 40 + band).
    return {design.x() * scale, design.y() * scale + DesktopRootView::band};
}

bool Runner::drop(QPointF at, bool copyOnly, const ScriptedDrag::Fill& fill)
{
    const auto* model = part<CabinetModel>(QStringLiteral("model"));
    const auto* desktop = part<DesktopController>(QStringLiteral("desktop"));
    if (!model || !desktop)
        return false;
    // Plays a whole drag synchronously: enter, move, then drop, all at one point. The events only
    // point at the drag's data, so the drag must outlive them.
    ScriptedDrag drag(ScriptedDrag::mask(copyOnly), fill);
    drag.setLocation(panelPoint(at, scale(model->prefs().size())));
    DesktopContentView& view = desktop->content();
    const QPoint point = drag.location().toPoint();
    QDragEnterEvent enter(point, drag.mask(), &drag.data(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(point, drag.mask(), &drag.data(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QDropEvent dropped(drag.location(), drag.mask(), &drag.data(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &dropped);
    return dropped.isAccepted();
}

bool Runner::drop(const QList<QUrl>& files, QPointF at, bool copyOnly)
{
    return drop(at, copyOnly, [&files](QMimeData& data) { data.setUrls(files); });
}

QCoro::Task<> Runner::full()
{
    // Each scenario starts only when the one before has finished, on the same application and the
    // same report, so it meets the state the earlier ones left.
    co_await ScenarioOpening::run(*this);
    co_await ScenarioDrops::run(*this);
    co_await ScenarioPanel::run(*this);
    co_await ScenarioLocker::run(*this);
}

QCoro::Task<> Runner::pause(double seconds)
{
    co_await pace_.sleep(milliseconds(seconds));
}

QCoro::Task<double> Runner::percent(double seconds)
{
    const double before = pace_.cpu();
    const auto start = pace_.now();
    co_await pause(seconds);
    // Divides by the time that really passed, since the sleep may last longer than asked.
    const double elapsed = std::chrono::duration<double>(pace_.now() - start).count();
    co_return PerfFigures::percent(pace_.cpu() - before, elapsed);
}

// The caller must have made sure that both parts exist, as perf() does; they are used here
// unchecked.
void Runner::measureCalls(PerfFigures& figures)
{
    constexpr int pointerCalls = 20'000;
    DesktopController* desktop = part<DesktopController>(QStringLiteral("desktop"));
    double before = pace_.cpu();
    for (int i = 0; i < pointerCalls; ++i)
        desktop->pointerChanged();
    figures.pointerEventMicroseconds = PerfFigures::perCall(pace_.cpu() - before, 1e6, pointerCalls);

    // In and out of the cabinet and its parts: the doors' centre, the plant's centre, a corner.
    const std::array<QPointF, 3> points{doors.center(), plant.center(), QPointF(5, 5)};
    constexpr int hoverCalls = 20'000;
    before = pace_.cpu();
    for (int i = 0; i < hoverCalls; ++i)
        part<CabinetModel>(QStringLiteral("model"))->pointerMoved(points.at(std::size_t(i % 3)));
    figures.hoverEventMicroseconds = PerfFigures::perCall(pace_.cpu() - before, 1e6, hoverCalls);
    auto* model = part<CabinetModel>(QStringLiteral("model"));
    // Takes the pointer away and clears any sway the moves may have started, so that the following
    // measurements begin at rest.
    model->pointerMoved(std::nullopt);
    model->plant().setSwayStart(std::nullopt);
}

std::optional<double> Runner::measureDragHover()
{
    DesktopController* desktop = part<DesktopController>(QStringLiteral("desktop"));
    // A 12-megapixel picture, as a scanner or a camera hands over.
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    if (!desktop || !image.save(&buffer, "tiff"))
        return std::nullopt;
    QMimeData data;
    data.setData(QStringLiteral("image/tiff"), tiff);
    DesktopContentView& view = desktop->content();
    const double s = scale(part<CabinetModel>(QStringLiteral("model"))->prefs().size());
    const QPoint start = panelPoint(doors.topLeft() + QPointF(20, 20), s).toPoint();
    QDragEnterEvent enter(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    constexpr int moves = 100;
    // Timing starts after the encoding and the enter event, so it covers the moves alone, in wall
    // time and not CPU time.
    const auto began = pace_.now();
    for (int i = 0; i < moves; ++i) {
        // Each move lies one pixel further right and down, up to 99 pixels from the start, so no
        // position repeats.
        QDragMoveEvent move(start + QPoint(i, i), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    const double seconds = std::chrono::duration<double>(pace_.now() - began).count();
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    return seconds * 1000 / moves;
}

QCoro::Task<> Runner::perf()
{
    co_await pause(3);
    PerfFigures figures;
    figures.idleCpuPercent = co_await percent(8);
    if (!part<CabinetModel>(QStringLiteral("model")) || !part<DesktopController>(QStringLiteral("desktop"))) {
        giveUp(QStringLiteral("the harness found no cabinet model or desktop controller to measure"));
        co_return;
    }
    // The plant is woken and the CPU measured over the next six seconds; a second later swayRests
    // records whether the sway has cleared its start by itself.
    part<CabinetModel>(QStringLiteral("model"))->wakePlant(6);
    figures.swayCpuPercent = co_await percent(6);
    co_await pause(1);
    figures.swayRests = !part<CabinetModel>(QStringLiteral("model"))->plant().swayStart().has_value();
    measureCalls(figures);
    figures.dragHoverMilliseconds = measureDragHover();
    // The window system sends the panel moves only where nothing covers it.
    add(QStringLiteral("NOTE  the window system decides where the panel takes the pointer, so there is no "
                       "query of the windows in front and no cover check to time"));
    part<CabinetModel>(QStringLiteral("model"))->openDoors();
    // Clears the sway so that it does not add to the figure for open doors; the three seconds that
    // follow give the opening time to end.
    part<CabinetModel>(QStringLiteral("model"))->plant().setSwayStart(std::nullopt);
    co_await pause(3);
    figures.openDoorsIdleCpuPercent = co_await percent(5);
    figures.residentBytes = ProcessUsage::residentBytes();
    part<CabinetModel>(QStringLiteral("model"))->closeDoors();
    figures.afterUseBytes = co_await ScenarioMemory::run(*this);
    if (!figures.afterUseBytes)
        add(QStringLiteral("NOTE  the stretch of use before the memory after use could not run to its end"));
    for (const QString& line : figures.lines())
        add(line);
    flush();
    QCoreApplication::exit(0);
}

QCoro::Task<MenuWalk> Runner::walk(QSystemTrayIcon& item, int moves)
{
    MenuWalk walk;
    walk.moves = moves;
    QMenu* menu = item.contextMenu();
    if (!menu)
        co_return walk;
    QTimer timer;
    // Integer division gives 33 ms, so 120 moves take about 4 seconds.
    timer.setInterval(std::chrono::milliseconds(1000 / 30));
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QMenu* open = openMenuWindow();
        // Ticks without an open menu don't count as steps, so a walk cut short by a closing menu
        // continues where it stopped on the next attempt.
        if (!open || walk.complete())
            return;
        // The CPU baseline is read at the first move, which leaves out the cost of first opening
        // the menu.
        if (walk.steps == 0)
            walk.start = pace_.cpu();
        const QRect frame = open->frameGeometry();
        const QPoint global(frame.center().x(), int(std::lround(MenuWalk::rowY(frame, MenuWalk::row(walk.steps)))));
        // Posted, so the event loop delivers it after this tick, and Qt deletes the event
        // afterwards.
        QCoreApplication::postEvent(open, new QMouseEvent(QEvent::MouseMove, QPointF(open->mapFromGlobal(global)),
                                                          QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        // The highlight seen here follows the moves handled so far.
        if (const QAction* active = open->activeAction(); active && active != walk.last) {
            ++walk.changes;
            walk.last = active;
        }
        if (++walk.steps == walk.moves) {
            walk.used = pace_.cpu() - walk.start;
            timer.stop();
            open->close();
        }
    });
    timer.start();
    // The menu may fail to appear or may close early, so it is opened up to five times. Each
    // attempt may last the nominal walk plus 5 seconds, 9 seconds for 120 moves, but ends early
    // once the menu is hidden.
    for (int attempt = 0; attempt < 5 && !walk.complete(); ++attempt) {
        menu->popup(menuPlace(item));
        co_await wait(moves / 30.0 + 5, [&] { return walk.complete() || !menu->isVisible(); });
        if (walk.complete())
            break;
        co_await pause(0.5);
    }
    // Needed when the attempts run out, since the timer stops itself only after a complete walk.
    timer.stop();
    menu->close();
    co_return walk;
}

QCoro::Task<> Runner::menuRun(QSystemTrayIcon& item, const QString& label)
{
    const MenuWalk done = co_await walk(item, 120);
    if (const auto shortfall = done.shortfall(label))
        add(QStringLiteral("NOTE  ") + *shortfall);
    add(done.line(label));
    flush();
}

QCoro::Task<> Runner::menuBench()
{
    co_await pause(3);
    QObject* menuBar = parts_ ? parts_(QStringLiteral("menuBar")) : nullptr;
    // A missing menu bar, a missing property and an object of another type all end up as null here
    // and are caught below.
    auto* item = menuBar ? qobject_cast<QSystemTrayIcon*>(menuBar->property("item").value<QObject*>()) : nullptr;
    if (!item || !part<DesktopController>(QStringLiteral("desktop"))) {
        giveUp(QStringLiteral("the harness found no menu bar, tray icon or desktop controller to walk"));
        co_return;
    }
    co_await menuRun(*item, QStringLiteral("with_tavelin"));
    if (QWidget* panel = part<DesktopController>(QStringLiteral("desktop"))->panel())
        panel->hide();
    co_await pause(1);
    co_await menuRun(*item, QStringLiteral("without_tavelin"));
    QCoreApplication::exit(0);
}

QString Runner::withoutKey(const std::exception_ptr& error, const QString& recoveryKey)
{
    QString sentence = UserError::sentenceOf(error);
    QString bare = recoveryKey;
    // The key can appear with or without its dashes, so both forms are masked: for "AB-CD" also
    // "abcd", as case is ignored.
    bare.remove(u'-');
    for (const QString& form : {recoveryKey, bare}) {
        // Replacing an empty string would insert the placeholder around every character.
        if (!form.isEmpty())
            sentence.replace(form, QStringLiteral("[recovery key]"), Qt::CaseInsensitive);
    }
    return sentence;
}

QString Runner::crashFailure(const std::exception_ptr& error, const QString& recoveryKey)
{
    return QStringLiteral("CRASH  couldn't open the locker: ") + withoutKey(error, recoveryKey);
}

// Files a small text file in the locker by a drop and then hands out a copy; crash() unlocks the
// locker before calling this. The wait lets other code run, so the model is looked up again
// afterwards and the old pointer is not reused.
QCoro::Task<bool> Runner::handOutFromLocker()
{
    CabinetModel* model = part<CabinetModel>(QStringLiteral("model"));
    if (!model)
        co_return false;
    model->openDoors();
    drop({QUrl::fromLocalFile(make(QStringLiteral("Recovery codes.txt"), QStringLiteral("codes")))}, locker.center(), false);
    QCoro::Task<bool> filing = wait(5, [this] {
        const auto* live = part<CabinetModel>(QStringLiteral("model"));
        return live && !live->locker().store().files().isEmpty();
    });
    if (!co_await filing)
        co_return false;
    model = part<CabinetModel>(QStringLiteral("model"));
    if (!model)
        co_return false;
    const std::optional<QString> copy = ScenarioSteps::handOut(*this, model->locker().store().files().first().path);
    co_return copy && QFileInfo::exists(*copy);
}

QCoro::Task<> Runner::crash()
{
    QString line;
    // Generated outside the try, so that the handler can mask it in the error text.
    const QString key = RecoveryKey::generate();
    try {
        auto* model = part<CabinetModel>(QStringLiteral("model"));
        if (!model)
            throw UserError(QStringLiteral("The harness found no cabinet model."));
        // The first launch's demonstration shuts the doors, and with them the locker: let it end first.
        QCoro::Task<bool> demonstration = wait(10, [this] {
            const auto* live = part<CabinetModel>(QStringLiteral("model"));
            return live && live->doors().state() == DoorState::closed && live->bubbles().prompt();
        });
        // The result is ignored: after about ten seconds at most the run goes on either way.
        co_await demonstration;
        model = part<CabinetModel>(QStringLiteral("model"));
        if (!model)
            throw UserError(QStringLiteral("The harness found no cabinet model."));
        co_await model->locker().create(key);
        model = part<CabinetModel>(QStringLiteral("model"));
        if (!model)
            throw UserError(QStringLiteral("The harness found no cabinet model."));
        co_await model->locker().unlock();
        const bool mounted = model->locker().isMounted();
        QCoro::Task<bool> handing = handOutFromLocker();
        const bool handedOut = co_await handing;
        line = QStringLiteral("CRASH  locker open (%1), a copy handed out (%2); killing the app now")
                   .arg(yesNo(mounted), yesNo(handedOut));
    } catch (...) {
        line = crashFailure(std::current_exception(), key);
    }
    add(line);
    // SIGKILL cannot be caught and runs no destructors, so the report has to be written before the
    // kill below. A failure caught above ends the same way.
    flush();
    ::kill(::getpid(), SIGKILL);
}
