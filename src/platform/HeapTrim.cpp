#include "platform/HeapTrim.h"

#include <malloc.h>

namespace HeapTrim {

void trim()
{
    ::malloc_trim(0);
}

void returnLargeBlocksAtOnce()
{
    // Half a megabyte: rows of pixels and text stay on the heap, pictures and documents do not.
    constexpr int threshold = 512 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, threshold);
}

} // namespace HeapTrim
