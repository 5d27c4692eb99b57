#include "platform/processes/HeapTrim.h"

#include <malloc.h>

namespace HeapTrim {

void trim()
{
    ::malloc_trim(0);
}

void returnLargeBlocksAtOnce()
{
    // A door's face at twice the scale is some 2 MB; a decoded photo or page is many times that.
    constexpr int mapAbove = 4 << 20;
    ::mallopt(M_MMAP_THRESHOLD, mapAbove);
    ::mallopt(M_TRIM_THRESHOLD, 2 * mapAbove);
}

} // namespace HeapTrim
