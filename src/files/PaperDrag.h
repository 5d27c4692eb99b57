#pragma once

#include <QMimeData>
#include <QString>

#include <memory>

// What a paper dragged out of Tavelin carries, from the shelves as from the browser: its file's
// URL (text/uri-list, with the path as plain text for targets that take only text), offered as a
// copy and nothing else. A target that chose to move would take the paper out of the papers
// folder, or a handed-out copy out from under the locker's clean-up.
namespace PaperDrag {

inline constexpr Qt::DropActions actions = Qt::CopyAction;

std::unique_ptr<QMimeData> data(const QString& path);

} // namespace PaperDrag
