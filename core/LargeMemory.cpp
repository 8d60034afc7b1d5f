#include "core/LargeMemory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace
{
#if defined(__linux__)
// Size of a huge page, and the smallest block mapped on its own.
constexpr std::size_t g_nHugePage = std::size_t(2) << 20;
constexpr std::size_t g_nMapped = 2 * g_nHugePage;

bool isMapped(std::size_t bytes)
{
    return bytes >= g_nMapped;
}

std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + g_nHugePage - 1) / g_nHugePage * g_nHugePage;
}
#endif
} // namespace

namespace
{
// A block of that many bytes, zero-filled; its pages touched now when touch is set.
void* allocate(std::size_t bytes, bool touch)
{
#if defined(__linux__)
    if (isMapped(bytes)) {
        // Map one huge page more than needed and keep the aligned part, so
        // that every huge page of the block can be backed by one.
        const std::size_t size = mappedSize(bytes);
        void* mapped = mmap(nullptr, size + g_nHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + g_nHugePage - 1) / g_nHugePage * g_nHugePage;
        if (aligned > start)
            munmap(mapped, aligned - start);
        const std::size_t tail = g_nHugePage - (aligned - start);
        if (tail > 0)
            munmap(reinterpret_cast<void*>(aligned + size), tail);
        void* memory = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
        madvise(memory, size, MADV_HUGEPAGE);
#endif
        // Touch every page now: faults taken here are served a huge page at a
        // time, while a file read into untouched memory faults in the kernel's
        // copy, page by small page, many times slower.
        volatile char* bytes = static_cast<volatile char*>(memory);
        for (std::size_t offset = 0; touch && offset < size; offset += 4096)
            bytes[offset] = 0;
        return memory;
    }
#endif
    (void)touch;
    return std::calloc(bytes == 0 ? 1 : bytes, 1);
}
} // namespace

void* allocateLarge(std::size_t bytes)
{
    return allocate(bytes, true);
}

void* allocateLargeUntouched(std::size_t bytes)
{
    return allocate(bytes, false);
}

void releaseLarge(void* memory, std::size_t bytes)
{
    if (!memory)
        return;
#if defined(__linux__)
    if (isMapped(bytes)) {
        munmap(memory, mappedSize(bytes));
        return;
    }
#endif
    std::free(memory);
}
