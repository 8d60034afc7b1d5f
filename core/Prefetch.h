#pragma once

#include <cstddef>
#include <cstdint>

// Asks for bytes of memory to be read ahead: every cache line they touch.
inline void prefetchBytes(const void* address, std::size_t bytes)
{
#if defined(__GNUC__)
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(address);
    for (std::uintptr_t line = start & ~std::uintptr_t(63); line < start + bytes; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
#else
    (void)address;
    (void)bytes;
#endif
}
