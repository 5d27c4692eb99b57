#include "files/FileDrop.h"

#include "platform/drops/Pasteboard.h"

namespace FileDrop {

bool hasFiles(const Pasteboard& pasteboard)
{
    // Files whose paths are not UTF-8 count too: their drop is taken, to be refused with a sentence.
    return !pasteboard.fileUrls().isEmpty();
}

} // namespace FileDrop
