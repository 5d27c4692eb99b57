#include "dev/Runner.h"

#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "desktop/DesktopController.h"
#include "desktop/DesktopContentView.h"
#include "dev/PngWrite.h"
#include "dev/SceneShot.h"
#include "draw/Canvas.h"
#include "draw/LinearGradient.h"
#include "draw/MotionStore.h"
#include "locker/Locker.h"
#include "locker/RecoveryKey.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/UserError.h"
#include "settings/CabinetSize.h"
#include "settings/Prefs.h"

#include <QAction>
#include <QApplication>
#include <QCoroTimer>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>

#include <csignal>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto pollInterval = 50ms;

QCoro::Task<> steadySleep(std::chrono::milliseconds interval)
{
    co_await QCoro::sleepFor(interval);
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
    flush();
}

void Runner::note(const QString& text)
{
    lines_.append(QStringLiteral("NOTE  ") + text);
    flush();
}

void Runner::add(const QString& line)
{
    lines_.append(line);
}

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
    return QStringLiteral("%1-%2.png").arg(step, 2, 10, QLatin1Char('0')).arg(name);
}

void Runner::snap(const QString& name)
{
    ++step_;
    const auto* model = part<CabinetModel>(QStringLiteral("model"));
    if (!model)
        return;
    MotionStore motion; // everything at rest
    const DesktopRootView root{*model, motion, false};
    QImage image = SceneShot::canvasImage(root.size(), 2);
    if (image.isNull())
        return;
    {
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

QCoro::Task<bool> Runner::wait(double seconds, std::function<bool()> condition)
{
    const auto deadline = pace_.now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(seconds));
    while (pace_.now() < deadline) {
        if (condition())
            co_return true;
        co_await pace_.sleep(pollInterval);
    }
    co_return condition();
}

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
    return {design.x() * scale, design.y() * scale + DesktopRootView::band};
}

bool Runner::drop(QPointF at, bool copyOnly, const ScriptedDrag::Fill& fill)
{
    const auto* model = part<CabinetModel>(QStringLiteral("model"));
    const auto* desktop = part<DesktopController>(QStringLiteral("desktop"));
    if (!model || !desktop)
        return false;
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

QString Runner::crashFailure(const std::exception_ptr& error, const QString& recoveryKey)
{
    QString sentence = UserError::sentenceOf(error);
    QString bare = recoveryKey;
    bare.remove(u'-');
    for (const QString& form : {recoveryKey, bare}) {
        if (!form.isEmpty())
            sentence.replace(form, QStringLiteral("[recovery key]"), Qt::CaseInsensitive);
    }
    return QStringLiteral("CRASH  couldn't open the locker: ") + sentence;
}

QCoro::Task<> Runner::crash()
{
    QString line;
    const QString key = RecoveryKey::generate();
    try {
        auto* model = part<CabinetModel>(QStringLiteral("model"));
        if (!model)
            throw UserError(QStringLiteral("The harness found no cabinet model."));
        co_await model->locker().create(key);
        model = part<CabinetModel>(QStringLiteral("model"));
        if (!model)
            throw UserError(QStringLiteral("The harness found no cabinet model."));
        co_await model->locker().unlock();
        const bool mounted = model->locker().isMounted();
        line = QStringLiteral("CRASH  locker open (%1); killing the app now").arg(mounted ? QStringLiteral("true") : QStringLiteral("false"));
    } catch (...) {
        line = crashFailure(std::current_exception(), key);
    }
    add(line);
    flush();
    ::kill(::getpid(), SIGKILL);
}
