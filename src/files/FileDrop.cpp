#include "files/FileDrop.h"

#include "platform/Pasteboard.h"

namespace FileDrop {

bool hasFiles(const Pasteboard& pasteboard)
{
    return pasteboard.hasFilePaths();
}

} // namespace FileDrop
