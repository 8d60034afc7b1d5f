#pragma once

#include <cstddef>

// Memory for the large arrays of grids, solutions and search trees, zero-filled.
// Blocks of several megabytes are mapped on their own, backed by huge pages
// where the system offers them, and touched at once, so that the page faults
// of a block cost a small fraction of those a file read into fresh memory
// takes; smaller blocks come from the heap. Null when memory runs out.
void* allocateLarge(std::size_t bytes);
// The same, but its pages are left to be taken when first written, by
// whichever thread writes them: for blocks written in parts by several threads.
void* allocateLargeUntouched(std::size_t bytes);
// Gives back a block from allocateLarge of that many bytes; null is ignored.
void releaseLarge(void* memory, std::size_t bytes);
