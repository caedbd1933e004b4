#include "core/heap_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepFreedMemoryForLargeLists()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, int(kHeapKeptBytes));
    // glibc's largest value; above it a block gets its own mapping again.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}
