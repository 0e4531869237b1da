#pragma once

// The window builds and drops the whole view of an artist at each change: for an artist of
// thousands of albums, megabytes of small blocks. By default the C library hands the freed top
// of its heap back to the system each time and takes it back at the next change, one fresh
// zeroed page after another, so that a big artist costs a third more than its work. The program
// keeps that memory for reuse instead.

#include <cstddef>

namespace orbalon {

// Up to this much freed memory stays in the heap.
inline constexpr std::size_t kKeptFreeBytes = 16 * 1024 * 1024;
// Blocks of this size and more (a decoded picture) come from the system and go back when freed.
inline constexpr std::size_t kLargeBlockBytes = 4 * 1024 * 1024;

// Called once at the start of the process, before its threads.
void KeepFreedMemoryForReuse();

} // namespace orbalon
