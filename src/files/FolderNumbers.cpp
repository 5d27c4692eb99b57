#include "files/FolderNumbers.h"

#include "platform/files/FileOps.h"

#include <mutex>
#include <vector>

namespace {

// Each kept folder holds a watch; users have few to spare.
constexpr std::size_t mostFoldersKept = 4;

struct KeptFolderNumbers {
    std::mutex lock;
    std::vector<std::unique_ptr<FolderNumbers>> folders; // the most recently kept last
};

KeptFolderNumbers& keptFolderNumbers()
{
    static KeptFolderNumbers kept;
    return kept;
}

} // namespace

FolderNumbers::FolderNumbers(QString folder)
    : folder_(std::move(folder))
    , changes_(folder_)
{
}

std::unique_ptr<FolderNumbers> FolderNumbers::read(const QString& folder)
{
    std::unique_ptr<FolderNumbers> numbers;
    {
        KeptFolderNumbers& kept = keptFolderNumbers();
        const std::lock_guard guard(kept.lock);
        for (auto it = kept.folders.begin(); it != kept.folders.end(); ++it) {
            if ((*it)->folder_ == folder) {
                numbers = std::move(*it);
                kept.folders.erase(it);
                break;
            }
        }
    }
    if (numbers && numbers->changes_.watches(folder) && numbers->catchUp())
        return numbers;
    numbers = std::make_unique<FolderNumbers>(folder);
    NumberedNames& names = numbers->names_;
    // A folder that cannot be read lists nothing; filing into it then fails with its own reason.
    numbers->complete_ = !FileOps::forEachName(folder, [&names](QByteArrayView name) { names.listed(name); });
    // What changed while the folder was read may or may not be in the listing: the changes settle it.
    numbers->catchUp();
    return numbers;
}

void FolderNumbers::keep(std::unique_ptr<FolderNumbers> numbers)
{
    if (!numbers || !numbers->complete_ || !numbers->changes_.isWatching())
        return;
    KeptFolderNumbers& kept = keptFolderNumbers();
    const std::lock_guard guard(kept.lock);
    // Two batches into one folder at once each read it: the later kept replaces the other.
    std::erase_if(kept.folders, [&](const auto& other) { return other->folder_ == numbers->folder_; });
    if (kept.folders.size() == mostFoldersKept)
        kept.folders.erase(kept.folders.begin());
    kept.folders.push_back(std::move(numbers));
}

bool FolderNumbers::catchUp()
{
    return changes_.drain([this](QByteArrayView name, bool made) {
        if (made)
            names_.made(name);
        else
            names_.removed(name);
    });
}
