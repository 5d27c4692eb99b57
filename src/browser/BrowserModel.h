#pragma once

#include "browser/Thumbnails.h"
#include "files/Binder.h"
#include "files/IncomingItem.h"
#include "files/ShelfFile.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class CabinetModel;

// What the papers browser shows and does: the folder shown (the Inbox, the top of the papers
// folder, or one binder), the selected paper, the sentence in the footer, the three name fields
// (a paper's, the shown binder's, a new binder's) with their texts, and the drop target under a
// drag. It works on the cabinet's papers store and the binder operations and never touches the
// locker. Every outcome and failure of its own actions ends up in status(), never in a bubble.
// Each property's signal fires only when its value changes. Main thread only.
class BrowserModel final : public QObject {
    Q_OBJECT

public:
    // Drop target ids the views use beside a binder folder's path.
    static inline const QString gridTarget = QStringLiteral("grid");
    static inline const QString inboxTarget = QStringLiteral("inbox");

    // The cabinet model outlives the browser.
    explicit BrowserModel(CabinetModel& cabinet, QObject* parent = nullptr);
    ~BrowserModel() override;

    CabinetModel& cabinet() const { return cabinet_; }
    Thumbnails& thumbnails() const { return *thumbnails_; }

    // The binder folder shown; none shows the Inbox.
    const std::optional<QString>& current() const { return current_; }
    const std::optional<QString>& selection() const { return selection_; }
    // The footer's sentence; none lets the footer show its standing hint.
    const std::optional<QString>& status() const { return status_; }
    // The paper whose name field is open.
    const std::optional<QString>& renaming() const { return renaming_; }
    const QString& renameText() const { return renameText_; }
    bool renamingBinder() const { return renamingBinder_; }
    const QString& binderNameText() const { return binderNameText_; }
    bool addingBinder() const { return addingBinder_; }
    const QString& newBinderName() const { return newBinderName_; }
    // The id of the drop target under a drag: gridTarget, inboxTarget or a binder folder's path.
    const std::optional<QString>& dropHighlight() const { return dropHighlight_; }

    // The fields write what is typed; a click on a tile selects.
    void setSelection(const std::optional<QString>& path);
    void setRenameText(const QString& text);
    void setBinderNameText(const QString& text);
    void setNewBinderName(const QString& text);

    // The shown binder: the store's binder whose folder is current(); none for the Inbox or when
    // that folder is no longer a binder (renamed or removed behind our back).
    std::optional<Binder> binder() const;
    // The shown papers, newest first (the store's order reversed).
    QList<ShelfFile> files() const;

    // Shows a binder folder, or the Inbox with none, with nothing selected, no status and no
    // field open.
    void open(const std::optional<QString>& binderFolder);

    // Opens the new-binder field, or refuses a ninth binder in the status.
    void beginAddingBinder();
    // Makes a binder of the typed name and shows it; an empty name just closes the field.
    void commitNewBinder();
    // Opens the shown binder's name field.
    void beginRenamingBinder();
    // Renames the shown binder's folder and follows it.
    void commitBinderRename();
    // Rewrites the shown binder's colour (a palette index from 0 to 7).
    void setColor(int index);
    // Empties the shown binder into the Inbox, removes it and shows the Inbox.
    void removeBinder();

    // Opens the name field of the paper, or of the selection with none.
    void beginRename(const std::optional<QString>& path = std::nullopt);
    // Renames the paper from the typed text; the selection follows it.
    void commitRename();
    // Closes every name field; their texts stay.
    void cancelEditing();

    // Files a drop into the binder folder, or the Inbox with none; copy applies to files alone.
    // The filing starts at once; the task ends once the store lists the result and the status
    // says it, and may be dropped.
    QCoro::Task<> receive(Incoming::Item item, std::optional<QString> binderFolder, bool copy);
    // Moves the paper to the Trash off the main thread; the task may be dropped.
    QCoro::Task<> trash(QString path);

    // A drop target says a drag entered it (on) or left it; one that leaves never clears the
    // highlight of another that has taken over.
    void highlight(const QString& id, bool on);

Q_SIGNALS:
    void currentChanged();
    void selectionChanged();
    void statusChanged();
    void renamingChanged();
    void renameTextChanged();
    void renamingBinderChanged();
    void binderNameTextChanged();
    void addingBinderChanged();
    void newBinderNameChanged();
    void dropHighlightChanged();
    // The shown binder (its name or colour) or the shown papers changed, by a reload of the store
    // or by showing another folder.
    void binderChanged();
    void filesChanged();

private:
    void setCurrent(const std::optional<QString>& path);
    void setStatus(const std::optional<QString>& status);
    void setRenaming(const std::optional<QString>& path);
    void setRenamingBinder(bool on);
    void setAddingBinder(bool on);
    void setDropHighlight(const std::optional<QString>& id);
    // Compares what is shown with what was last announced and announces the difference.
    void shownMayHaveChanged();
    // Drops the thumbnails of papers that are no longer in the store.
    void forgetVanishedThumbnails();
    // The binders as the disk has them now, which the store's lists catch up with only when its
    // reading ends: one made or removed a moment ago counts, or no longer counts, at once.
    QList<Binder> bindersNow() const;
    // Reads the folder again; the reading finishes on its own.
    void reloadStore();
    // The name the status gives a drop target: its binder's name, else "Inbox".
    QString labelOf(const std::optional<QString>& binderFolder) const;

    CabinetModel& cabinet_;
    std::unique_ptr<Thumbnails> thumbnails_;
    std::optional<QString> current_;
    std::optional<QString> selection_;
    std::optional<QString> status_;
    std::optional<QString> renaming_;
    QString renameText_;
    bool renamingBinder_ = false;
    QString binderNameText_;
    bool addingBinder_ = false;
    QString newBinderName_;
    std::optional<QString> dropHighlight_;

    // What binderChanged() and filesChanged() last announced.
    std::optional<Binder> shownBinder_;
    QList<ShelfFile> shownFiles_;
};
