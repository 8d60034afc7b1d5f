#pragma once

#include <cstddef>

// Memory for the large arrays of grids, solutions and search trees, zero-filled.
// Blocks of several megabytes are mapped on their own and, where the system
// offers it, backed by huge pages, so that touching them the first time costs
// a small fraction of the page faults; smaller blocks come from the heap.
// Null when memory runs out.
void* allocateLarge(std::size_t bytes);
// Gives back a block from allocateLarge of that many bytes; null is ignored.
void releaseLarge(void* memory, std::size_t bytes);
