#pragma once

// The catalogue's lists run to a hundred megabytes of small texts, decoded
// on worker threads and replaced whole. By default the C library gives freed
// memory back to the system at once, and the next list then pays a page
// fault for every fresh page, which on a virtual machine costs more than the
// decode itself. This keeps up to kHeapKeptBytes of freed memory in the
// process for the next list, and serves large blocks (a list's records)
// from the heap rather than from a mapping of their own. Process-wide; call
// it once at start-up. Nothing on platforms other than glibc's.
void keepFreedMemoryForLargeLists();

// What the heap keeps for reuse before it gives memory back.
inline constexpr long kHeapKeptBytes = 256L * 1024 * 1024;
