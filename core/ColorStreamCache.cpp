/*
 * Remembers a few colours with their stream bytes in two small rings per thread, one searched by
 * colour and one by bytes. A caller asks bytesOf or colorOf first and, on a miss, converts the
 * colour itself and hands the pair to keep. Being thread-local, the rings need no lock.
 */
#include "core/ColorStreamCache.h"

#include <QColor>

#include <array>
#include <cstring>

namespace
{
struct SEntry
{
    QColor color;
    std::array<char, ColorStreamCache::ColorBytes> bytes;
};

struct SCache
{
    std::array<SEntry, 4> entries;
    size_t next = 0;
    size_t count = 0;
};

SCache& cache(ColorStreamCache::Kind_e kind)
{
    thread_local std::array<SCache, 2> caches;
    return caches[kind == ColorStreamCache::Written ? 0 : 1];
}
} // namespace

bool ColorStreamCache::bytesOf(const QColor& color, char* bytes)
{
    if (color.spec() != QColor::Rgb)
        return false;
    const SCache& kept = cache(Written);
    // Slots fill from 0, so the first count entries are the valid ones.
    for (size_t i = 0; i < kept.count; ++i)
        if (kept.entries[i].color == color) {
            std::memcpy(bytes, kept.entries[i].bytes.data(), ColorBytes);
            return true;
        }
    return false;
}

bool ColorStreamCache::colorOf(const char* bytes, QColor* color)
{
    const SCache& kept = cache(Read);
    for (size_t i = 0; i < kept.count; ++i)
        if (std::memcmp(kept.entries[i].bytes.data(), bytes, ColorBytes) == 0) {
            *color = kept.entries[i].color;
            return true;
        }
    return false;
}

void ColorStreamCache::keep(Kind_e kind, const QColor& color, const char* bytes)
{
    if (kind == Written && color.spec() != QColor::Rgb)
        return;
    SCache& kept = cache(kind);
    SEntry& entry = kept.entries[kept.next];
    entry.color = color;
    std::memcpy(entry.bytes.data(), bytes, ColorBytes);
    // After four entries next is back at 0, so a fifth replaces the first while count stays 4.
    kept.next = (kept.next + 1) % kept.entries.size();
    kept.count = qMin(kept.count + 1, kept.entries.size());
}
