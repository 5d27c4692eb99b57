/*
 * Keeps the state of the papers browser and carries out its edits on binders and papers. The
 * current folder is held as a path, and the shown binder and files are derived from it and the
 * shelf store. An edit usually runs on disk first, then reloads the store, whose signals bring the
 * lists up to date; a UserError becomes the footer's status instead. Drops and moves to the Trash
 * are coroutines, so the model may be gone when they resume and they check for that before
 * touching it.
 */
#include "browser/BrowserModel.h"

#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "files/BinderOps.h"
#include "files/FileName.h"
#include "files/IncomingSave.h"
#include "files/PutAway.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "platform/files/Trash.h"
#include "platform/model/AssignChanged.h"
#include "platform/model/UserError.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <variant>

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

// Words the footer by the number of papers moved: 0 gives the first sentence alone, 1 adds the
// singular, and 3 adds "Its 3 papers are back in the Inbox."
QString removedSentence(const QString& name, int moved)
{
    const QString removed = QStringLiteral("Removed the ") + quoted(name) + QStringLiteral(" binder.");
    if (moved == 0)
        return removed;
    if (moved == 1)
        return removed + QStringLiteral(" Its paper is back in the Inbox.");
    return removed + QStringLiteral(" Its ") + QString::number(moved) + QStringLiteral(" papers are back in the Inbox.");
}

// What the footer says after a drop, by the first rule that applies; none leaves it as it was.
std::optional<QString> dropSentence(const PutAway::Outcome& outcome, bool files, bool copy, const QString& label)
{
    if (!outcome.problems.isEmpty())
        return outcome.problems.first();
    if (!outcome.copiedInstead.isEmpty())
        return QStringLiteral("Copied ") + quoted(outcome.copiedInstead.first()) + QStringLiteral(" to ") + label
            + QStringLiteral(". The original is on a disk or folder Tavelin can't change.");
    if (outcome.placed.isEmpty())
        return std::nullopt;
    // Anything that is not a file is "Saved", whatever copy says. Two files moved into a binder
    // named Taxes read "Moved 2 papers to Taxes."
    const QString verb = !files ? QStringLiteral("Saved") : copy ? QStringLiteral("Copied") : QStringLiteral("Moved");
    const qsizetype n = outcome.placed.size();
    const QString count = n == 1 ? QStringLiteral("1 paper") : QString::number(n) + QStringLiteral(" papers");
    return verb + u' ' + count + QStringLiteral(" to ") + label + u'.';
}

} // namespace

BrowserModel::BrowserModel(CabinetModel& cabinet, QObject* parent)
    : QObject(parent)
    , cabinet_(cabinet)
    , thumbnails_(std::make_unique<Thumbnails>())
{
    ShelfStore& shelf = cabinet_.shelf();
    // Both store signals run the same steps, because the binders carry their own files and either
    // list can change what is shown.
    const auto storeChanged = [this] {
        forgetVanishedThumbnails();
        shownMayHaveChanged();
    };
    connect(&shelf, &ShelfStore::filesChanged, this, storeChanged);
    connect(&shelf, &ShelfStore::bindersChanged, this, storeChanged);
    // An open preview follows the paper selected here, as it follows the shelves.
    connect(this, &BrowserModel::selectionChanged, this, [this] {
        // Clearing the selection leaves an open preview on the paper it has.
        if (selection_)
            cabinet_.quickLook().follow(*selection_);
    });
    // The starting values are stored without a signal, so that the first store change is compared
    // with what is really shown.
    shownBinder_ = binder();
    shownFiles_ = files();
}

BrowserModel::~BrowserModel() = default;

void BrowserModel::setSelection(const std::optional<QString>& path)
{
    assignChanged(this, selection_, path, &BrowserModel::selectionChanged);
}

void BrowserModel::setRenameText(const QString& text)
{
    assignChanged(this, renameText_, text, &BrowserModel::renameTextChanged);
}

void BrowserModel::setBinderNameText(const QString& text)
{
    assignChanged(this, binderNameText_, text, &BrowserModel::binderNameTextChanged);
}

void BrowserModel::setNewBinderName(const QString& text)
{
    assignChanged(this, newBinderName_, text, &BrowserModel::newBinderNameChanged);
}

// The shown binder and files depend on the path, so they are worked out again at once, without
// waiting for the store.
void BrowserModel::setCurrent(const std::optional<QString>& path)
{
    assignChanged(this, current_, path, &BrowserModel::currentChanged);
    shownMayHaveChanged();
}

void BrowserModel::setStatus(const std::optional<QString>& status)
{
    assignChanged(this, status_, status, &BrowserModel::statusChanged);
}

void BrowserModel::setRenaming(const std::optional<QString>& path)
{
    assignChanged(this, renaming_, path, &BrowserModel::renamingChanged);
}

void BrowserModel::setRenamingBinder(bool on)
{
    assignChanged(this, renamingBinder_, on, &BrowserModel::renamingBinderChanged);
}

void BrowserModel::setAddingBinder(bool on)
{
    assignChanged(this, addingBinder_, on, &BrowserModel::addingBinderChanged);
}

void BrowserModel::setDropHighlight(const std::optional<QString>& id)
{
    assignChanged(this, dropHighlight_, id, &BrowserModel::dropHighlightChanged);
}

// Finds the current path in the store anew at each call and returns a copy. It gives none for the
// Inbox and also for a path the store does not list.
std::optional<Binder> BrowserModel::binder() const
{
    if (!current_)
        return std::nullopt;
    const QList<Binder>& binders = cabinet_.shelf().binders();
    const auto found = std::find_if(binders.cbegin(), binders.cend(), [&](const Binder& b) { return b.path == *current_; });
    return found == binders.cend() ? std::nullopt : std::optional<Binder>(*found);
}

// Turns the store's order round, so a, b, c is shown as c, b, a. Only the copy is reversed.
// Without a binder from binder() these are the Inbox papers.
QList<ShelfFile> BrowserModel::files() const
{
    const std::optional<Binder> shown = binder();
    QList<ShelfFile> list = shown ? shown->files : cabinet_.shelf().files();
    std::reverse(list.begin(), list.end());
    return list;
}

// Works out the binder and the files afresh and passes each on with the value last shown and its
// signal.
void BrowserModel::shownMayHaveChanged()
{
    assignChanged(this, shownBinder_, binder(), &BrowserModel::binderChanged);
    assignChanged(this, shownFiles_, files(), &BrowserModel::filesChanged);
}

// Collects the papers of the Inbox and of all binders, not just those shown, so that switching
// folders does not throw pictures away.
void BrowserModel::forgetVanishedThumbnails()
{
    const ShelfStore& shelf = cabinet_.shelf();
    QSet<QString> present;
    for (const ShelfFile& file : shelf.files())
        present.insert(file.path);
    for (const Binder& b : shelf.binders()) {
        for (const ShelfFile& file : b.files)
            present.insert(file.path);
    }
    thumbnails_->keepOnly(present);
}

// Asks BinderOps what the shelf's folder holds, for the limit and for the names a new binder has
// to be checked against. A preview store answers from its own list instead.
QList<Binder> BrowserModel::bindersNow() const
{
    const ShelfStore& shelf = cabinet_.shelf();
    return shelf.isPreview() ? shelf.binders() : BinderOps::listed(shelf.folder());
}

// Does not wait for the reload, so callers must not count on new lists afterwards. receive and
// trash await theirs.
void BrowserModel::reloadStore()
{
    cabinet_.shelf().reload(true);
}

// Falls back to "Inbox" for no folder and for a folder the store does not list.
QString BrowserModel::labelOf(const std::optional<QString>& binderFolder) const
{
    if (binderFolder) {
        for (const Binder& b : cabinet_.shelf().binders()) {
            if (b.path == *binderFolder)
                return b.name;
        }
    }
    return QStringLiteral("Inbox");
}

// Starts afresh on a folder: selection, status and open name fields all go. A message meant to
// stay has to be set after this call.
void BrowserModel::open(const std::optional<QString>& binderFolder)
{
    setCurrent(binderFolder);
    setSelection(std::nullopt);
    setStatus(std::nullopt);
    cancelEditing();
}

void BrowserModel::beginAddingBinder()
{
    cancelEditing();
    // The limit counts binders already there: at shelfLimit no field opens, one below it there is
    // room for one more.
    if (bindersNow().size() >= Binder::shelfLimit) {
        setStatus(QStringLiteral("The top shelf holds %1 binders.").arg(Binder::shelfLimit));
        return;
    }
    setNewBinderName(QString());
    setAddingBinder(true);
}

void BrowserModel::commitNewBinder()
{
    if (!addingBinder_)
        return;
    // Switched off before any work, so a second commit for the same field stops at the check above
    // and creates nothing.
    setAddingBinder(false);
    // An empty field is closed without a word; "/" and ":" would only become dashes.
    if (newBinderName_.trimmed().isEmpty())
        return;
    ShelfStore& shelf = cabinet_.shelf();
    QString folder;
    try {
        folder = BinderOps::create(newBinderName_, shelf.folder(), bindersNow());
    } catch (const UserError& failure) {
        setStatus(failure.message);
        return;
    }
    // The store may not list the new folder yet. open() keeps its path, and binder() finds it once
    // the reload brings it in.
    reloadStore();
    open(folder);
}

void BrowserModel::beginRenamingBinder()
{
    const std::optional<Binder> shown = binder();
    if (!shown)
        return;
    cancelEditing();
    setBinderNameText(shown->name);
    setRenamingBinder(true);
}

void BrowserModel::commitBinderRename()
{
    if (!renamingBinder_)
        return;
    setRenamingBinder(false);
    const std::optional<Binder> shown = binder();
    if (!shown)
        return;
    QString folder;
    try {
        folder = BinderOps::rename(*shown, binderNameText_);
    } catch (const UserError& failure) {
        setStatus(failure.message);
        return;
    }
    reloadStore();
    // A binder is known by its path, so the browser has to move to the new one; the old path would
    // match nothing after the reload.
    setCurrent(folder);
}

void BrowserModel::setColor(int index)
{
    const std::optional<Binder> shown = binder();
    if (!shown)
        return;
    try {
        BinderOps::writeColor(index, shown->path);
    } catch (const UserError& failure) {
        // Said, so that a colour that did not change is not taken for a slow one.
        setStatus(failure.message);
    }
    // Reached after a failure too, unlike in the other binder edits, which return early.
    reloadStore();
}

void BrowserModel::removeBinder()
{
    const std::optional<Binder> shown = binder();
    if (!shown)
        return;
    int moved = 0;
    try {
        moved = BinderOps::remove(*shown, cabinet_.shelf().folder());
    } catch (const UserError& failure) {
        setStatus(failure.message);
        return;
    }
    reloadStore();
    open(std::nullopt);
    // Comes after open(), which clears the status. The name is still at hand because shown is a
    // copy made before the removal.
    setStatus(removedSentence(shown->name, moved));
}

void BrowserModel::beginRename(const std::optional<QString>& path)
{
    const std::optional<QString> target = path ? path : selection_;
    if (!target)
        return;
    // Closes a field open elsewhere, so only one name is edited at a time.
    cancelEditing();
    setSelection(target);
    // The text first, so that the field opens on it.
    setRenameText(BinderOps::editableBaseName(*target));
    setRenaming(target);
}

void BrowserModel::commitRename()
{
    if (!renaming_)
        return;
    // Copied first, because the next line clears renaming_. The field closes even when the rename
    // then fails, and the selection stays on the old path.
    const QString old = *renaming_;
    setRenaming(std::nullopt);
    QString renamed;
    try {
        renamed = BinderOps::renameFile(old, renameText_);
    } catch (const UserError& failure) {
        setStatus(failure.message);
        return;
    }
    setSelection(renamed);
    reloadStore();
}

void BrowserModel::cancelEditing()
{
    setRenaming(std::nullopt);
    setRenamingBinder(false);
    setAddingBinder(false);
}

// Files one drop and reports it. The parameters are taken by value because they must live on in
// the coroutine while it waits; references to the caller's objects could dangle.
QCoro::Task<> BrowserModel::receive(Incoming::Item item, std::optional<QString> binderFolder, bool copy)
{
    ShelfStore& shelf = cabinet_.shelf();
    // No binder means the shelf's own folder, which is the Inbox.
    const QString destination = binderFolder.value_or(shelf.folder());
    // Named now: the binder may be renamed while the drop is filed.
    const QString label = labelOf(binderFolder);
    const bool files = std::holds_alternative<Incoming::Files>(item);
    const bool copying = copy && files;

    // Started here, while the drop is handled: promised files are asked for at once.
    const Incoming::Work work = Incoming::begin(item, destination, copying);
    // The browser can be destroyed during either wait, so each co_await is followed by a check
    // before a member is used.
    QPointer<BrowserModel> self(this);
    QCoro::Task<PutAway::Outcome> filing = work();
    const PutAway::Outcome outcome = co_await filing;
    if (!self)
        co_return;
    // Awaited, so that the nod and the sentence come after the store has read the new papers.
    QCoro::Task<> reloading = shelf.reload(true);
    co_await reloading;
    if (!self)
        co_return;
    if (binderFolder && !outcome.placed.isEmpty()) {
        // One nod a drop, however many papers it brought.
        CabinetDrops& drops = cabinet_.drops();
        QHash<QString, int> nods = drops.binderNods();
        // A binder without an entry starts at 0, so its first drop makes 1 and the next 2. Drops
        // into the Inbox and drops that placed nothing are not counted.
        nods[*binderFolder] += 1;
        drops.setBinderNods(nods);
    }
    if (const std::optional<QString> sentence = dropSentence(outcome, files, copying, label))
        setStatus(sentence);
}

// Moves the paper on a worker thread, so the window stays responsive, and resumes with an error or
// none.
QCoro::Task<> BrowserModel::trash(QString path)
{
    QPointer<BrowserModel> self(this);
    QFuture<std::optional<FileError>> moving = QtConcurrent::run(&Trash::move, path);
    const std::optional<FileError> failure = co_await moving;
    if (!self)
        co_return;
    if (failure) {
        setStatus(failure->reason());
        co_return;
    }
    setStatus(QStringLiteral("Moved ") + quoted(FileName::last(path)) + QStringLiteral(" to the Trash."));
    // Another paper may have been selected during the wait; that selection is kept.
    if (selection_ == path)
        setSelection(std::nullopt);
    QCoro::Task<> reloading = cabinet_.shelf().reload(true);
    // Nothing of the model is used after this wait, so no further check is needed.
    co_await reloading;
}

// Turning off works only for the target that is lit. If a drag enters B before A reports that it
// left, A's late call leaves B highlighted.
void BrowserModel::highlight(const QString& id, bool on)
{
    if (on)
        setDropHighlight(id);
    else if (dropHighlight_ == id)
        setDropHighlight(std::nullopt);
}
