#include "platform/HeapReuse.h"

#include <malloc.h>

namespace orbalon {

void KeepFreedMemoryForReuse() {
    // Either setting alone would also end the library's own raising of the large-block size.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeBytes));
}

} // namespace orbalon
