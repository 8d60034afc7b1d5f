#include "core/DataPackBytes.h"

#include "core/CByteReader.h"

#include <QColor>
#include <QFont>

// The byte form is CDataPack's (CDataPack.cpp writes and parses it): fourteen tables, each a name
// list followed by its values (a count before them in the first ten), then the nested packs.

namespace
{
// Skips a text as the reader reads one: a null one as its length alone, any other as an even
// length of bytes that follow.
bool skipText(CByteReader& in)
{
    quint32 length = 0;
    if (!in.read(length))
        return false;
    if (length == 0xFFFFFFFFu)
        return true;
    return (length & 1u) == 0 && qint64(length) <= in.remaining() && in.seek(in.position() + qint64(length));
}

// Skips a name list: its count, each bounded by the bytes an entry takes at least, and the names.
bool skipNames(CByteReader& in, qint64 bytesPerEntry, qint32* count)
{
    if (!in.readCount(*count, bytesPerEntry))
        return false;
    for (qint32 n = 0; n < *count; ++n)
        if (!skipText(in))
            return false;
    return true;
}

// Skips a table whose values follow their own count, as the pack reads it; skipValue skips one.
template <class Skip>
bool skipCountedTable(CByteReader& in, qint64 valueBytes, bool& ended, const Skip& skipValue)
{
    if (in.atEnd()) {
        ended = true;
        return true;
    }
    qint32 names = 0;
    if (!skipNames(in, valueBytes + 4, &names))
        return false;
    if (in.atEnd() && names == 0) {
        ended = true;
        return true;
    }
    qint32 count = 0;
    if (!in.readCount(count, valueBytes) || count != names || qint64(count) * valueBytes > in.remaining())
        return false;
    for (qint32 n = 0; n < count; ++n)
        if (!skipValue())
            return false;
    return true;
}
} // namespace

bool DataPackBytes::readIntList(const QByteArray& bytes, const QString& key, QVector<long long>* values)
{
    values->clear();
    if (bytes.isEmpty())
        return false;
    CByteReader in(bytes);
    bool ended = false;
    const auto fixed = [&in](qint64 size) { return [&in, size] { return in.seek(in.position() + size); }; };
    const auto read = [&in](auto kind) {
        return [&in] {
            decltype(kind) value;
            return in.read(value);
        };
    };
    // The tables before the lists, as parse reads them: texts, reals, integers, flags, points of
    // both kinds, colours and fonts.
    bool ok = skipCountedTable(in, 4, ended, [&in] { return skipText(in); });
    ok = ok && (ended || skipCountedTable(in, 8, ended, fixed(8)));
    ok = ok && (ended || skipCountedTable(in, 8, ended, fixed(8)));
    ok = ok && (ended || skipCountedTable(in, 1, ended, read(false)));
    ok = ok && (ended || skipCountedTable(in, 8, ended, fixed(8)));
    ok = ok && (ended || skipCountedTable(in, 16, ended, fixed(16)));
    ok = ok && (ended || skipCountedTable(in, 11, ended, read(QColor())));
    ok = ok && (ended || skipCountedTable(in, 8, ended, read(QFont())));
    if (!ok || ended || in.atEnd())
        return ok;
    // The lists: the first named so is the key's.
    qint32 names = 0;
    if (!in.readCount(names, 4 + 4))
        return false;
    int wanted = -1;
    for (qint32 n = 0; n < names; ++n) {
        QString name;
        if (!in.read(name))
            return false;
        if (wanted < 0 && name == key)
            wanted = n;
    }
    if (in.atEnd() && names == 0)
        return true;
    qint32 count = 0;
    if (!in.readCount(count, 4) || count != names || qint64(count) * 4 > in.remaining())
        return false;
    for (qint32 n = 0; n < count; ++n) {
        qint32 length = 0;
        if (!in.readCount(length, 8))
            return false;
        if (n != wanted) {
            in.seek(in.position() + 8 * qint64(length));
            continue;
        }
        values->reserve(length);
        for (qint32 k = 0; k < length; ++k) {
            qint64 number = 0;
            if (!in.read(number))
                return false;
            values->append(number);
        }
        return true;
    }
    return true;
}

