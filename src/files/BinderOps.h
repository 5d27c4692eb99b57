#pragma once

#include "files/Binder.h"
#include "platform/model/UserError.h"

#include <QList>
#include <QString>

#include <optional>

// Operations on binders and on paper names, synchronous, for start-up and the papers browser.
// Each refusal or file-system failure is thrown as a Failure carrying the sentence to show.
namespace BinderOps {

// A refusal (kind refused) or a failure of the file system (kind failed).
struct Failure : UserError {
    using UserError::UserError;
};

// Writes (replaces whole, in one step) a folder's colour file: {"color":n}, compact.
void writeColor(int color, const QString& folder);

// Makes the starter binders in the papers folder; an existing folder of a starter's name becomes
// that binder (its colour file written only when it has none). Failures are ignored.
void seedStarters(const QString& papersFolder);

// The lowest palette index no binder uses; when all are used, the number of binders modulo 8.
int nextColor(const QList<Binder>& binders);

// The cleaned binder name (format characters removed, trimmed; "/", ":" and NUL become "-") after
// checking it holds no other control character, is not empty, does not start with a dot, fits in
// a name's 255 bytes and names nothing else in the folder. The binder being renamed, if any, does
// not count as a clash.
QString validName(const QString& name, const QString& folder, const std::optional<QString>& replacing = std::nullopt);

// The binders the papers folder holds on disk now, with their colours, without dates or papers. A
// store's lists catch up with the disk only when its reading ends; the limit and the next colour of
// a binder made right after another go by these.
QList<Binder> listed(const QString& papersFolder);

// Makes a binder in the papers folder and returns its path. A folder whose colour file cannot be
// written is removed again.
QString create(const QString& name, const QString& papersFolder, const QList<Binder>& existing);

// Renames a binder (a change of case alone too) and returns its path afterwards.
QString rename(const Binder& binder, const QString& name);

// Puts every visible item of the binder away into the papers folder under free names, then
// removes the binder: its colour file and ".DS_Store" deleted and the empty folder removed, or,
// when anything else is in it (or arrives meanwhile), the folder goes to the Trash. Never deletes
// a paper. The first item that cannot be moved stops it with the file system's reason, the
// binder still there. Returns how many items were moved.
int remove(const Binder& binder, const QString& papersFolder);

// Renames a paper from the text of the name field (the editable extension is put back) and
// returns its path afterwards. The text is cleaned as a binder name is; names that would hide the
// paper, that hold control characters or that pass 255 bytes with the extension are refused.
QString renameFile(const QString& paper, const QString& name);

// The extension kept apart while a paper's name is edited: none for a folder, else the extension
// when it has at most 10 characters and no space.
QString editableExtension(const QString& paper);

// The part of the name offered for editing.
QString editableBaseName(const QString& paper);

} // namespace BinderOps
