/*
 * Plays scripted drops and context-menu moves against the live cabinet and records each outcome as
 * a check in the runner's report. The steps run one after another and share the Inbox: each acts
 * first, then polls the model through the runner's wait until the result shows or the deadline
 * passes. The last step needs a Resume.pdf that is already in the Inbox, since nothing here puts
 * one there.
 */
#include "dev/ScenarioDrops.h"

#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/MenuContent.h"
#include "dev/Runner.h"
#include "dev/ScenarioSteps.h"
#include "files/ShelfStore.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>

#include <functional>

namespace ScenarioDrops {
namespace {

using namespace ScenarioSteps;

// The middle of the doors' rectangle, (133 + 294 / 2, 125 + 424 / 2) = (280, 337). It lies left of
// the locker, whose rectangle starts at x = 292, so these drops don't aim at the locker.
QPointF doorsCentre()
{
    return Runner::doors.center();
}

// The first Inbox paper that answers the test.
std::optional<ShelfFile> inInbox(const Runner& runner, const std::function<bool(const ShelfFile&)>& wanted)
{
    for (const ShelfFile& file : inbox(runner)) {
        if (wanted(file))
            return file;
    }
    return std::nullopt;
}

bool inboxHolds(const Runner& runner, const QString& name, FileKind kind)
{
    return inInbox(runner, [&](const ShelfFile& file) { return file.name == name && file.kind == kind; }).has_value();
}

// Both names are compared exactly. No model, no such binder and no such paper all give none, so a
// wait can poll this without checking first.
std::optional<ShelfFile> inBinder(const Runner& runner, const QString& binderName, const QString& name)
{
    const CabinetModel* model = cabinet(runner);
    if (!model)
        return std::nullopt;
    for (const Binder& binder : model->shelf().binders()) {
        if (binder.name != binderName)
            continue;
        for (const ShelfFile& file : binder.files) {
            if (file.name == name)
                return file;
        }
        return std::nullopt; // only the first binder of that name counts
    }
    return std::nullopt;
}

// The fixtures a drag carries instead of files.
void fillText(QMimeData& data)
{
    // The note is expected under the first line alone, with the colon turned into a dash: "Wi-Fi:
    // Vettik_5G" gives "Wi-Fi- Vettik_5G.txt".
    data.setText(QStringLiteral("Wi-Fi: Vettik_5G\npassword on the router"));
}

void fillPicture(QMimeData& data)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(48, 176, 199)); // teal
    data.setImageData(picture);
}

void fillLink(QMimeData& data)
{
    const QUrl site(QStringLiteral("https://www.quorvane.example/"));
    data.setUrls({site});
    data.setData(QStringLiteral("text/x-moz-url"), (site.toString() + QStringLiteral("\nQuorvane")).toUtf8());
}

QCoro::Task<> otherDrops(Runner& runner)
{
    if (missingModel(runner, QStringLiteral("E23"), QStringLiteral("text dropped in becomes a note (\u201cWi-Fi- Vettik_5G.txt\u201d)")))
        co_return;
    // What the drop returns is not looked at here: the paper arriving in the Inbox decides the
    // check.
    runner.drop(doorsCentre(), false, fillText);
    // The wait is kept in a named task and awaited on its own line, so no lambda temporary stands
    // inside the co_await, where GCC 12 would destroy it twice.
    QCoro::Task<bool> noteWait = runner.wait(5, [&runner] {
        return inboxHolds(runner, QStringLiteral("Wi-Fi- Vettik_5G.txt"), FileKind::text);
    });
    const bool note = co_await noteWait;
    runner.check(QStringLiteral("E23"), QStringLiteral("text dropped in becomes a note (\u201cWi-Fi- Vettik_5G.txt\u201d)"), note);

    runner.drop(doorsCentre(), false, fillPicture);
    QCoro::Task<bool> pictureWait = runner.wait(5, [&runner] {
        return inInbox(runner, [](const ShelfFile& file) {
                   return file.name.startsWith(QStringLiteral("Image ")) && file.kind == FileKind::image;
               }).has_value();
    });
    const bool picture = co_await pictureWait;
    runner.check(QStringLiteral("E23"), QStringLiteral("a picture dropped in becomes a PNG"), picture);

    runner.drop(doorsCentre(), false, fillLink);
    QCoro::Task<bool> linkWait = runner.wait(5, [&runner] {
        return inboxHolds(runner, QStringLiteral("Quorvane.webloc"), FileKind::link);
    });
    const bool link = co_await linkWait;
    runner.check(QStringLiteral("E23"), QStringLiteral("a link dropped in becomes a .webloc"), link);

    // Refused means both: the file stays where it was, and the cabinet says why.
    const QString hidden = runner.make(QStringLiteral(".env"), QStringLiteral("x"));
    runner.drop({QUrl::fromLocalFile(hidden)}, doorsCentre(), false);
    // The lambda holds the path by reference, which works because the string lives in this
    // coroutine's frame until the wait is over.
    QCoro::Task<bool> refusedWait = runner.wait(2, [&runner, &hidden] {
        const CabinetModel* model = cabinet(runner);
        // The conditional makes a temporary optional; binding it to a const reference keeps it
        // alive to the end of the lambda.
        const auto& message = model ? model->bubbles().message() : std::nullopt;
        return message && message->text.contains(QStringLiteral("hidden file")) && QFile::exists(hidden);
    });
    const bool refused = co_await refusedWait;
    runner.check(QStringLiteral("E23"), QStringLiteral("a hidden file is refused with a reason"), refused);
    runner.snap(QStringLiteral("open-text-picture-link"));
}

QString overflowDetail(const Runner& runner)
{
    const QList<ShelfFile> files = inbox(runner);
    return QStringLiteral("files=%1 overflow=%2").arg(files.size()).arg(ShelfLayout::shelves(files).overflow);
}

QCoro::Task<> overflow(Runner& runner)
{
    const QString name = QStringLiteral("60 more papers: overflow tag shows the rest");
    if (missingModel(runner, QStringLiteral("E09"), name))
        co_return;
    QList<QUrl> screenshots;
    for (int n = 1; n <= 60; ++n) {
        // The number is padded to two digits, so 1 gives "9.01" and 60 gives "9.60", and the sixty
        // names differ.
        const QString file = QStringLiteral("Screenshot 2026-10-11 at 9.%1.png").arg(n, 2, 10, QLatin1Char('0'));
        screenshots.append(QUrl::fromLocalFile(runner.make(file, QStringLiteral("x"))));
    }
    runner.drop(screenshots, doorsCentre(), false);
    QCoro::Task<bool> taggedWait = runner.wait(8, [&runner] {
        // The layout is worked out afresh from the Inbox at each look, not read off the screen, so
        // this can hold before all sixty papers are filed.
        const ShelfLayout layout = ShelfLayout::shelves(inbox(runner));
        return layout.overflow > 0 && layout.moreTag.has_value();
    });
    const bool tagged = co_await taggedWait;
    runner.check(QStringLiteral("E09"), name, tagged, [&runner] { return overflowDetail(runner); });
    runner.snap(QStringLiteral("open-overflow"));
}

// The paper's context menu as the cabinet builds it, and the item at the end of the path in it.
QAction* contextItem(QMenu& menu, CabinetModel& model, const QString& path, const QStringList& titles)
{
    // The item returned is reached through this menu, so the caller keeps the menu alive for as
    // long as it uses the item.
    MenuContent::fill(menu, MenuContent::fileItems(path, false, model));
    return Runner::menuItem(menu.actions(), titles);
}

QCoro::Task<> moveToMenu(Runner& runner)
{
    const std::optional<ShelfFile> resume =
        inInbox(runner, [](const ShelfFile& file) { return file.name == QStringLiteral("Resume.pdf"); });
    if (!resume)
        co_return;
    {
        // The block ends this menu's life before the way back, which needs a new menu built for
        // the paper's new path.
        QMenu menu;
        if (QAction* work = contextItem(menu, *cabinet(runner), resume->path, {QStringLiteral("Move to"), QStringLiteral("Work")})) {
            Runner::fire(work);
            QCoro::Task<bool> filedWait = runner.wait(5, [&runner] {
                return inBinder(runner, QStringLiteral("Work"), QStringLiteral("Resume.pdf")).has_value();
            });
            const bool filed = co_await filedWait;
            runner.check(QStringLiteral("E10"), QStringLiteral("menu: Move to \u203a Work files the paper"), filed);
        } else {
            runner.check(QStringLiteral("E10"), QStringLiteral("menu: Move to \u203a Work exists"), false);
        }
    }

    // Looked up again for its path in the binder; the path in the first result dates from before
    // the move.
    const std::optional<ShelfFile> filed = inBinder(runner, QStringLiteral("Work"), QStringLiteral("Resume.pdf"));
    CabinetModel* model = cabinet(runner);
    // When the first move did not arrive, the way back is left out and adds no line of its own.
    if (!filed || !model)
        co_return;
    QMenu menu;
    QAction* back = contextItem(menu, *model, filed->path, {QStringLiteral("Move to"), QStringLiteral("Inbox")});
    if (!back)
        co_return;
    Runner::fire(back);
    QCoro::Task<bool> returnedWait = runner.wait(5, [&runner] {
        return inInbox(runner, [](const ShelfFile& file) { return file.name == QStringLiteral("Resume.pdf"); }).has_value();
    });
    const bool returned = co_await returnedWait;
    runner.check(QStringLiteral("E10"), QStringLiteral("menu: Move to \u203a Inbox brings it back"), returned);
}

} // namespace

// The order matters for the pictures: the single drops are snapped before the sixty screenshots
// crowd the Inbox.
QCoro::Task<> run(Runner& runner)
{
    co_await otherDrops(runner);
    co_await overflow(runner);
    co_await moveToMenu(runner);
}

} // namespace ScenarioDrops
