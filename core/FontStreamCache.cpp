/*
 * Keeps two small rings of font and byte pairs, one for each kind, with a mutex for each ring.
 * Both lookups scan their ring from the front and leave the output untouched on a miss; keep does
 * not look for duplicates, it just overwrites the next slot.
 */
#include "core/FontStreamCache.h"

#include <QFont>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <cstring>

namespace
{
struct SEntry
{
    QFont font;
    QByteArray bytes;
};

struct SCache
{
    QMutex lock;
    std::array<SEntry, 4> entries;
    // Slot that keep overwrites: 0, 1, 2, 3, then 0 again.
    size_t next = 0;
};

// Made once and kept for the life of the program: the fonts must not outlive the application.
SCache& cache(FontStreamCache::Kind_e kind)
{
    static std::array<SCache, 2>* instances = new std::array<SCache, 2>;
    return instances->at(kind == FontStreamCache::Written ? 0 : 1);
}
}

bool FontStreamCache::bytesOf(Kind_e kind, const QFont& font, QByteArray* bytes)
{
    SCache& kept = cache(kind);
    QMutexLocker locker(&kept.lock);
    // Empty bytes mark a slot not filled yet, so its default font never counts as a match.
    for (const SEntry& entry : kept.entries)
        if (!entry.bytes.isEmpty() && font.isCopyOf(entry.font)) {
            *bytes = entry.bytes;
            return true;
        }
    return false;
}

bool FontStreamCache::fontOf(Kind_e kind, const char* data, int size, QFont* font)
{
    SCache& kept = cache(kind);
    QMutexLocker locker(&kept.lock);
    // Sizes must agree before memcmp, which reads size bytes from both sides.
    for (const SEntry& entry : kept.entries)
        if (!entry.bytes.isEmpty() && entry.bytes.size() == size &&
            std::memcmp(entry.bytes.constData(), data, size_t(size)) == 0) {
            *font = entry.font;
            return true;
        }
    return false;
}

void FontStreamCache::keep(Kind_e kind, const QFont& font, const QByteArray& bytes)
{
    SCache& kept = cache(kind);
    QMutexLocker locker(&kept.lock);
    kept.entries[kept.next] = SEntry{font, bytes};
    kept.next = (kept.next + 1) % kept.entries.size();
}
