#pragma once

#include <QString>

#include <optional>

// The folder TAVELIN_ROOT names, which the harness wipes before each run. It must be marked as
// scratch by the user, so that a mistyped variable can never cost real papers.
namespace ScratchRoot {

// The file whose presence marks a folder as scratch.
inline const QString marker = QStringLiteral(".tavelin-scratch");

// Why the folder may not be used, as a sentence naming the option the harness was started with;
// none when it is an existing folder owned by the user, holding the marker, and neither the home
// folder, "/" nor a folder above home (each judged on real paths, links followed).
std::optional<QString> refusal(const QString& root, const QString& option, const QString& home);

// The root's real path, for ScratchTree::remove(); empty when it does not exist.
QString realPath(const QString& root);

} // namespace ScratchRoot
