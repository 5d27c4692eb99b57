/*
 * Decides whether a folder may serve as the scratch root. refusal() resolves links first, then
 * runs its checks in turn, and the first that fails supplies the sentence.
 */
#include "dev/ScratchRoot.h"

#include "platform/files/FileOps.h"
#include "platform/files/FilePath.h"
#include "platform/files/ScratchTree.h"

#include <QFileInfo>

namespace ScratchRoot {

QString realPath(const QString& root)
{
    return QFileInfo(root).canonicalFilePath();
}

std::optional<QString> refusal(const QString& root, const QString& option, const QString& home)
{
    const QString real = realPath(root);
    // canonicalFilePath() is empty for a path that does not exist, so this catches missing folders
    // as well as plain files.
    if (real.isEmpty() || !QFileInfo(real).isDir())
        return QStringLiteral("%1 needs TAVELIN_ROOT to be an existing folder, and %2 is not one.").arg(option, root);
    const QString realHome = realPath(home);
    if (real == realHome)
        return QStringLiteral("%1 won't use your home folder as TAVELIN_ROOT; point it at a scratch folder.").arg(option);
    // The added slash keeps the match to whole folder names: for /home/user, /home is refused but
    // /home/us is not. "/" needs its own test because "//" would match no home.
    if (real == QStringLiteral("/") || realHome.startsWith(real + u'/'))
        return QStringLiteral("%1 won't use %2 as TAVELIN_ROOT: your home folder is inside it.").arg(option, root);
    if (!ScratchTree::ownedByUser(real))
        return QStringLiteral("%1 won't use %2 as TAVELIN_ROOT: it belongs to another user.").arg(option, root);
    if (!FileOps::exists(FilePath::join(real, marker)))
        return QStringLiteral("%1 won't use %2 as TAVELIN_ROOT: it holds no %3 file. Create one to mark it as a scratch folder.")
            .arg(option, root, marker);
    return std::nullopt;
}

} // namespace ScratchRoot
