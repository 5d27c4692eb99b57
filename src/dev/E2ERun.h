#pragma once

#include "dev/E2EMode.h"
#include "locker/LockerContext.h"

#include <QString>

#include <variant>

// The harness's start: a clean scratch state before the application launches, and the locker
// context its runs use (the user check answered at once, nothing else changed).
namespace E2E {

struct Run {
    Mode mode;
    // The report folder, absolute.
    QString out;
    // The scratch root as given in TAVELIN_ROOT.
    QString root;
};

// A refusal: the sentence for standard error, and the exit status.
struct Refusal {
    static constexpr int status = 2;
    QString sentence;
};

// The out folder given on the command line, resolved against the current folder.
QString outFolder(const QString& given);

// Why the harness may not start on this root (see ScratchRoot::refusal), naming the option; none
// when it may.
std::optional<QString> refusal(const QString& option, const Paths::Root& root, const QString& home);

// Checks the root named by the context, marks the process as scripted, detaches a locker left
// attached inside the root's real path (never one a link leads out to), removes the papers
// folder, the support folder, the fake desktop and the development settings (only inside the
// root's real path, never following links), seeds the first-run flags for the perf and menu runs,
// forgets the root's own saved key and makes the out folder.
// `option` is the command-line option, for the refusal's sentence.
std::variant<Run, Refusal> prepare(Mode mode, const QString& option, const QString& out, const LockerContext& context,
                                   const QString& home);

// The context of the root with a user check that passes at once and keys saved without presence.
LockerContext lockerContext(const LockerContext& application);

} // namespace E2E
