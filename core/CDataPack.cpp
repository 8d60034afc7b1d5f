/*
 * Keeps named values in one table per type, with nested packs that dotted keys such as "A.B.Width"
 * lead into, and turns the tree into bytes and back. Copies share tables until one is written to,
 * while nested packs are held by value and point back to their parent. Outside text mode a value
 * equal to its default is dropped, so reads pass the default again; in text mode typed values are
 * kept as texts in the string table. Saving and loading walk the tables in one fixed order, and
 * loadFromByteArray takes effect only once everything was read.
 */
#include "core/CDataPack.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CDataPackText.h"

#include <QSet>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace
{
// Deepest nesting a byte array may hold; anything deeper is damaged data and
// would otherwise cost stack and quadratic copies.
constexpr int MaxNestingDepth = 128;
// Bytes of a pack with nothing in it: 25 zero counts.
constexpr qint64 EmptyPackBytes = 100;

// Splits a key at its first dot into the part before and the part after it.
void splitKey(const QString& key, QString& first, QString& rest)
{
    // "A.B.C" gives A and B.C; a key without a dot, or with its only dot at the end, leaves rest
    // empty, which the callers take as the end of the path.
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        first = key;
        rest.clear();
        return;
    }
    first = key.left(dot);
    rest = key.mid(dot + 1);
}

// Index of the first dot of a key that leads into a nested pack, or -1 when
// the key (a trailing dot included) names an entry of this pack.
int nestedDot(const QString& key)
{
    const int dot = key.indexOf(QLatin1Char('.'));
    // "A.B" gives 1, while "A." gives -1 and stays an entry name with its dot. Keys thus differ
    // from paths, where splitKey and walkPath drop a trailing dot.
    return dot >= 0 && dot < key.size() - 1 ? dot : -1;
}

// Index of the first name equal to the part of a key, or -1.
int nameIndex(const QStringList& names, const QStringRef& name)
{
    for (int index = 0; index < names.size(); ++index)
        if (names.at(index) == name)
            return index;
    return -1;
}

const QString& allNames()
{
    static const QString star = QStringLiteral("*");
    return star;
}

// Calls f with each name the last part of a clamp's path reaches: every name of its kind's
// table for "*", else that one.
template <class F> void forEachReached(const QStringList& names, const QString& last, F f)
{
    if (last != allNames()) {
        f(last);
        return;
    }
    // A copy: f writes to the table.
    const QStringList all = names;
    for (const QString& name : all)
        f(name);
}

// Equality of a kind's values: the type's own, for transforms the matrix only.
template <class T> bool sameValue(const T& a, const T& b)
{
    return a == b;
}
bool sameValue(const CTransform& a, const CTransform& b)
{
    // The byte form holds the matrix alone, so whatever else a transform carries cannot count as a
    // difference.
    return a.m_Matrix == b.m_Matrix;
}

// A stored value taking a new one in place: a transform takes the matrix.
template <class T> void storeValue(T& slot, const T& value)
{
    slot = value;
}
void storeValue(CTransform& slot, const CTransform& value)
{
    slot.setMatrix(value.m_Matrix);
}

template <class T> T clampNumber(T value, T lo, T hi)
{
    // The upper bound is applied last and wins when the bounds are crossed: 5 between 8 and 3
    // becomes 8 and then 3.
    if (value < lo)
        value = lo;
    if (value > hi)
        value = hi;
    return value;
}

template <class T> T clampComponent(T value, T lo, T hi)
{
    // NotSetNumber marks a component without a value; clamping it could turn the marker into an
    // ordinary bound.
    return value == T(CDataPack::NotSetNumber) ? value : clampNumber(value, lo, hi);
}

// Entry and nested pack names repeat from pack to pack of a case: the names loaded share the text
// of one copy each, kept here for the short names first met (a bounded set, never emptied), and
// found by the bytes that hold them, so a name met before is not read into text of its own.
class CKnownNames
{
public:
    // One table for the whole process, made on the first call. As all loading packs share it, lock
    // has to be held from find or add until the name pointed at has been copied.
    static CKnownNames& instance()
    {
        static CKnownNames known;
        return known;
    }
    QMutex lock;
    // The name whose stream form (a 32-bit length, the big-endian UTF-16 text) stands at the
    // position of the bytes, when kept; null otherwise.
    const QString* find(const QByteArray& bytes, qint64 at) const
    {
        if (at < 0 || at + 4 > bytes.size())
            return nullptr;
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // Nothing longer than 64 characters is ever kept, so 128 bytes is the limit here; it also
        // turns away the null marker 0xffffffff. An odd length cannot be UTF-16, and a text
        // running past the end is left for the reader to refuse.
        if (length == 0 || length > 2 * LongestShared || (length & 1u) != 0 || at + 4 + length > bytes.size())
            return nullptr;
        const char* text = bytes.constData() + at + 4;
        const uint hash = qHashBits(text, length);
        // Probing ends at the first free slot, and one is there because add stops at 4096 names in
        // 8192 slots. Entries are never removed, so no gap can cut a probe chain.
        for (int slot = int(hash & SlotMask);; slot = (slot + 1) & SlotMask) {
            const SSlot& entry = m_Slots[size_t(slot)];
            if (entry.text.isNull())
                return nullptr;
            if (entry.hash == hash && entry.text.size() == int(length) &&
                std::memcmp(entry.text.constData(), text, length) == 0)
                return &entry.name;
        }
    }
    // Keeps a name read, while there is room.
    void add(const QString& name)
    {
        if (name.isEmpty() || name.size() > LongestShared || m_nCount >= MostShared)
            return;
        // The key is the text as it stands in stored bytes, so find can compare without decoding:
        // "Ab" is kept as 00 41 00 62.
        QByteArray text(2 * name.size(), Qt::Uninitialized);
        for (int i = 0; i < name.size(); ++i)
            qToBigEndian<quint16>(name.at(i).unicode(), text.data() + 2 * i);
        const uint hash = qHashBits(text.constData(), size_t(text.size()));
        int slot = int(hash & SlotMask);
        for (; !m_Slots[size_t(slot)].text.isNull(); slot = (slot + 1) & SlotMask)
            if (m_Slots[size_t(slot)].text == text)
                return;
        m_Slots[size_t(slot)] = {hash, text, name};
        ++m_nCount;
    }

private:
    static constexpr int LongestShared = 64;
    static constexpr int MostShared = 4096;
    // Twice the names kept, so that a look-up meets a free slot soon.
    static constexpr int SlotMask = 2 * MostShared - 1;
    struct SSlot
    {
        uint hash = 0;
        // A null text marks a free slot; names kept are never empty, so the two cannot be
        // confused.
        QByteArray text;
        QString name;
    };
    // Sized once and never grown, so the pointers find gives stay valid.
    std::vector<SSlot> m_Slots = std::vector<SSlot>(size_t(SlotMask) + 1);
    int m_nCount = 0;
};

// Reads a text list whose entries each take at least bytesPerEntry bytes in
// what follows (for a name list: the name and its value). With 0 the count is
// not bounded first: the names read before the list breaks off stay in names.
// Given the bytes the reader reads, the names kept take their kept text and the names first met
// are kept.
bool readNames(CByteReader& in, QStringList& names, qint64 bytesPerEntry, const QByteArray* shared = nullptr)
{
    names.clear();
    qint32 count = 0;
    // The count is refused here when count * bytesPerEntry exceeds the bytes left: 10 names of a
    // table of doubles need at least 10 * (4 + 8) = 120.
    if (!in.readCount(count, bytesPerEntry))
        return false;
    if (count == 0)
        return true;
    // With 0 the count has not been held against the bytes left, so a damaged one must not decide
    // how much is allocated.
    if (bytesPerEntry > 0)
        names.reserve(count);
    CKnownNames* known = shared ? &CKnownNames::instance() : nullptr;
    // Without shared bytes there is nothing to guard and the locker holds nothing. The lock ends
    // with this function, before a nested pack is parsed; parse comes back here and would
    // otherwise wait for its own thread.
    const QMutexLocker locker(known ? &known->lock : nullptr);
    for (qint32 n = 0; n < count; ++n) {
        const qint64 at = in.position();
        if (const QString* kept = known ? known->find(*shared, at) : nullptr) {
            // Skips the length and the text that find matched, as read would have: a name of 4
            // characters moves the position by 4 + 8 = 12.
            if (!in.seek(at + 4 + 2 * qint64(kept->size())))
                return false;
            names.append(*kept);
            continue;
        }
        QString name;
        if (!in.read(name))
            return false;
        if (known)
            known->add(name);
        names.append(name);
    }
    return true;
}

// Readers of one value; containers are read with counts bounded by the bytes left.
template <class T> bool readOne(CByteReader& in, T& value)
{
    return in.read(value);
}
bool readOne(CByteReader& in, QVector<long long>& value)
{
    qint32 count = 0;
    // Each number takes 8 bytes, so reserve below never asks for more entries than the bytes could
    // hold.
    if (!in.readCount(count, 8))
        return false;
    value.clear();
    value.reserve(count);
    for (qint32 n = 0; n < count; ++n) {
        qint64 number = 0;
        if (!in.read(number))
            return false;
        value.append(number);
    }
    return true;
}
bool readOne(CByteReader& in, QStringList& value)
{
    // 4 bytes is the least an entry takes, its length alone. No shared bytes are passed: these are
    // values, and they would use up the bounded room for names.
    return readNames(in, value, 4);
}
// Triples and matrices number by number, as their stream readers read them, without a stream.
bool readOne(CByteReader& in, IVector3D& value)
{
    IVector3D read;
    if (!in.read(read.i) || !in.read(read.j) || !in.read(read.k))
        return false;
    value = read;
    return true;
}
bool readOne(CByteReader& in, DMatrix4x4& value)
{
    DMatrix4x4 read;
    for (int n = 0; n < 16; ++n)
        if (!in.read(read.data()[n]))
            return false;
    value = read;
    return true;
}
// Colours and fonts go through the byte reader's bounded readers (CByteReader.Painting.cpp).
bool readOne(CByteReader& in, CTransform& value)
{
    DMatrix4x4 matrix;
    if (!readOne(in, matrix))
        return false;
    value = CTransform();
    value.setMatrix(matrix);
    return true;
}

// Reads exactly `expected` values, each at least valueBytes long.
template <class T> bool readValues(CByteReader& in, QVector<T>& values, int expected, qint64 valueBytes)
{
    // Names may have taken more than the 4 bytes each that their count was checked with, so the
    // room is checked again. In 64 bits the product cannot overflow: 20 matrices of 128 bytes need
    // 2560.
    if (qint64(expected) * valueBytes > in.remaining())
        return false;
    values.clear();
    values.reserve(expected);
    for (int n = 0; n < expected; ++n) {
        T value;
        if (!readOne(in, value))
            return false;
        values.append(value);
    }
    return true;
}

// Reads a table whose values carry their own count. `ended` is set when the
// array ends at the field boundary before it: the table and all that follow
// are empty then.
template <class T>
bool readCountedTable(CByteReader& in, const QByteArray& bytes, QStringList& names, QVector<T>& values,
                      qint64 valueBytes, bool& ended)
{
    if (in.atEnd()) {
        ended = true;
        return true;
    }
    if (!readNames(in, names, valueBytes + 4, &bytes))
        return false;
    // An empty name list may be the last thing in the array, with the value count left off; this
    // too ends it at a table with nothing in it.
    if (in.atEnd() && names.isEmpty()) {
        ended = true;
        return true;
    }
    qint32 count = 0;
    // The value count repeats the name count; when they differ, names and values cannot be paired
    // and the load fails.
    if (!in.readCount(count, valueBytes) || count != names.size())
        return false;
    return readValues(in, values, count, valueBytes);
}

// Reads a table whose values follow the names without a count.
template <class T>
bool readFixedTable(CByteReader& in, const QByteArray& bytes, QStringList& names, QVector<T>& values,
                    qint64 valueBytes, bool& ended)
{
    if (in.atEnd()) {
        ended = true;
        return true;
    }
    if (!readNames(in, names, valueBytes + 4, &bytes))
        return false;
    // With no count of their own the values are as many as the names. An empty table reads nothing
    // here, and the next table finds the end by itself.
    return readValues(in, values, names.size(), valueBytes);
}

// Reads a table as far as the bytes hold it: each entry read whole replaces the one of its name
// in names and values, or is appended, and is counted in kept; when the table is cut or damaged,
// the names read whose values were not go to unread and false tells so. `ended` as in
// readCountedTable.
template <class T>
bool salvageTable(CByteReader& in, QStringList& names, QVector<T>& values, bool counted, QStringList& unread,
                  bool& ended, int& kept)
{
    if (in.atEnd()) {
        ended = true;
        return true;
    }
    QStringList all;
    // 0 as the entry size: the names must come out even when their values are cut off, so that
    // they can be reported.
    if (!readNames(in, all, 0)) {
        unread = all;
        return false;
    }
    if (counted) {
        if (in.atEnd() && all.isEmpty()) {
            ended = true;
            return true;
        }
        qint32 count = 0;
        // Plain read instead of readCount, since the values that are still there should be read
        // even when the bytes hold fewer than the count says.
        if (!in.read(count) || count != all.size()) {
            unread = all;
            return false;
        }
    }
    for (int n = 0; n < all.size(); ++n) {
        T value;
        if (!readOne(in, value)) {
            // The value at n broke off, so it and the names after it are lost while those before
            // it stay: failing on the third of five reports three.
            unread = all.mid(n);
            return false;
        }
        // A name held already, from this array or from before the salvage, gets the new value, so
        // no second entry of that name is added. kept counts the entry either way.
        const int at = names.indexOf(all.at(n));
        if (at >= 0) {
            values[at] = value;
        } else {
            names.append(all.at(n));
            values.append(value);
        }
        ++kept;
    }
    return true;
}

// Each value as the pinned stream writes it, appended straight to the bytes.
void writeValue(CByteWriter& out, const QString& value)
{
    out << value;
}
void writeValue(CByteWriter& out, double value)
{
    out << value;
}
void writeValue(CByteWriter& out, long long value)
{
    out << qint64(value);
}
void writeValue(CByteWriter& out, bool value)
{
    out << value;
}
void writeValue(CByteWriter& out, const QPoint& value)
{
    out << qint32(value.x()) << qint32(value.y());
}
void writeValue(CByteWriter& out, const QPointF& value)
{
    // Always two 64-bit doubles, also where qreal is float, which gives the 16 bytes parse counts
    // on.
    out << double(value.x()) << double(value.y());
}
void writeValue(CByteWriter& out, const QColor& value)
{
    out << value;
}
void writeValue(CByteWriter& out, const QFont& value)
{
    out << value;
}
void writeValue(CByteWriter& out, const IVector3D& value)
{
    out << value;
}
void writeValue(CByteWriter& out, const DVector3D& value)
{
    out << value;
}
void writeValue(CByteWriter& out, const DMatrix4x4& value)
{
    for (int n = 0; n < 16; ++n)
        out << value.data()[n];
}
// A transform as its matrix alone.
void writeValue(CByteWriter& out, const CTransform& value)
{
    writeValue(out, value.m_Matrix);
}
// Declared ahead of writeList: a template finds the overloads visible where it is written, and
// these argument types do not lead the look-up into this unnamed namespace later.
void writeValue(CByteWriter& out, const QVector<long long>& value);
void writeValue(CByteWriter& out, const QStringList& value);
// A list as its count and its entries.
template <class List> void writeList(CByteWriter& out, const List& values)
{
    out << quint32(values.size());
    for (const auto& value : values)
        writeValue(out, value);
}
void writeValue(CByteWriter& out, const QVector<long long>& value)
{
    writeList(out, value);
}
void writeValue(CByteWriter& out, const QStringList& value)
{
    writeList(out, value);
}

template <class T> void writeCounted(CByteWriter& out, const QStringList& names, const QVector<T>& values)
{
    // One bool named "On" takes 4 + 4 + 4 bytes for the name list and 4 + 1 for the values, 17 in
    // all.
    writeList(out, names);
    writeList(out, values);
}

template <class T> void writeFixed(CByteWriter& out, const QStringList& names, const QVector<T>& values)
{
    writeList(out, names);
    for (const T& value : values)
        writeValue(out, value);
}
}

// The look-up of nested names holds for as long as `names` shares its data with the pack's name list (any change detaches
// it). Readers on several threads may build it at once.
struct CDataPack::SSubjectIndex
{
    // Guards names and first; subjectIndex is const and may fill them from several readers.
    QMutex lock;
    // A second handle on the pack's name list. As it keeps the data shared, a change to the pack's
    // list has to detach, which isSharedWith then shows.
    QStringList names;
    // Each name's first position, as a search from the front would find it.
    QHash<QString, int> first;
};

// ---------------------------------------------------------------------------
// Construction, copying, equality

CDataPack::CDataPack() = default;

CDataPack::CDataPack(const CDataPack& other)
{
    *this = other;
}

CDataPack::~CDataPack()
{
    m_pParent = nullptr;
    delete m_pSubjectIndex.load();
}

CDataPack& CDataPack::operator=(const CDataPack& other)
{
    if (this == &other)
        return *this;
    // The nested list is taken last: `other` may live inside this pack's tree.
    const bool changed = other.m_bChanged;
    m_bTextMode = other.m_bTextMode;
    m_pParent = other.getParent();
    m_pTables = other.m_pTables;
    m_SubjectNameList = other.m_SubjectNameList;
    m_SubjectList = other.m_SubjectList;
    // Iterating by non-const reference detaches the list, so the nested packs become copies of
    // this pack's own before their parent is set; the other pack's keep theirs.
    for (CDataPack& subject : m_SubjectList)
        subject.setParent(this);
    // Taken from the local: when other lived in the old nested list, the assignment above may have
    // destroyed it.
    m_bChanged = changed;
    return *this;
}

bool CDataPack::SRareTables::isEmpty() const
{
    return m_QPoint.names.isEmpty() && m_QPointF.names.isEmpty() && m_Color.names.isEmpty() &&
           m_Font.names.isEmpty() && m_IntList.names.isEmpty() && m_IVector3D.names.isEmpty() &&
           m_DVector3D.names.isEmpty() && m_StringList.names.isEmpty() && m_Matrix4x4.names.isEmpty() &&
           m_Transform.names.isEmpty();
}

bool CDataPack::STables::isEmpty() const
{
    return m_String.names.isEmpty() && m_Double.names.isEmpty() && m_Int.names.isEmpty() &&
           m_Bool.names.isEmpty() && (!m_pRare || m_pRare->isEmpty());
}

const CDataPack::STables& CDataPack::tables() const
{
    // Stands in for tables never made, so readers need no null check and an unused pack allocates
    // no block.
    static const STables none;
    return m_pTables ? *m_pTables : none;
}

CDataPack::STables& CDataPack::editTables()
{
    // Copy on write: packs copied from one another share this block, and writing without the
    // detach would change them all. References from tables() or readTable may still point at the
    // shared block afterwards, so fetch them again after an edit.
    if (!m_pTables)
        m_pTables = new STables;
    else
        m_pTables.detach();
    return *m_pTables;
}

const CDataPack::SRareTables& CDataPack::rareTables() const
{
    static const SRareTables none;
    const STables& held = tables();
    return held.m_pRare ? *held.m_pRare : none;
}

CDataPack::SRareTables& CDataPack::editRareTables()
{
    STables& held = editTables();
    // Detaching the outer block copies only its pointer to the rare one, so the rare block has to
    // be detached on its own.
    if (!held.m_pRare)
        held.m_pRare = new SRareTables;
    else
        held.m_pRare.detach();
    return *held.m_pRare;
}

// The type of the member pointer picks the overload, so readValue, writeEntry and levelNames serve
// common and rare kinds with the same code. Reading never creates a block.
template <class T> const CDataPack::STable<T>& CDataPack::readTable(STable<T> STables::*table) const
{
    return tables().*table;
}

template <class T> const CDataPack::STable<T>& CDataPack::readTable(STable<T> SRareTables::*table) const
{
    return rareTables().*table;
}

template <class T> CDataPack::STable<T>& CDataPack::writeTable(STable<T> STables::*table)
{
    return editTables().*table;
}

template <class T> CDataPack::STable<T>& CDataPack::writeTable(STable<T> SRareTables::*table)
{
    return editRareTables().*table;
}

bool CDataPack::operator==(const CDataPack& other) const
{
    // The stored form decides: the order of names and nested packs counts, while text mode, parent
    // and the changed flag do not. Both packs are written out in full, which costs on large trees.
    return saveToByteArray() == other.saveToByteArray();
}

void CDataPack::copyData(const CDataPack* other)
{
    if (other)
        *this = *other;
}

bool CDataPack::isEmpty() const
{
    return tables().isEmpty() && m_SubjectNameList.isEmpty();
}

void CDataPack::setParent(CDataPack* parent)
{
    // A plain back pointer, not owned. It has to be set again whenever a pack is stored in
    // another's list, because assignment copies the parent of its source.
    m_pParent = parent;
}

CDataPack* CDataPack::getParent() const
{
    return m_pParent;
}

// ---------------------------------------------------------------------------
// Nested packs

namespace
{
// Name lists shorter than this are searched in place.
constexpr int g_nIndexedSubjects = 16;
}

int CDataPack::subjectIndex(const QStringRef& name) const
{
    if (m_SubjectNameList.size() < g_nIndexedSubjects)
        return nameIndex(m_SubjectNameList, name);
    return subjectIndex(name.toString());
}

int CDataPack::subjectIndex(const QString& name) const
{
    if (m_SubjectNameList.size() < g_nIndexedSubjects)
        return m_SubjectNameList.indexOf(name);
    SSubjectIndex* held = m_pSubjectIndex.load(std::memory_order_acquire);
    if (!held) {
        auto* made = new SSubjectIndex;
        // Two readers may both find no index and make one; the exchange lets one win, and the
        // loser, whose held now points at the winner's, deletes its own.
        if (m_pSubjectIndex.compare_exchange_strong(held, made, std::memory_order_acq_rel))
            held = made;
        else
            delete made;
    }
    const QMutexLocker locker(&held->lock);
    if (!m_SubjectNameList.isSharedWith(held->names)) {
        held->first.clear();
        held->first.reserve(m_SubjectNameList.size());
        // Only the first of equal names goes in, matching what indexOf gives for short lists.
        for (int index = 0; index < m_SubjectNameList.size(); ++index)
            if (!held->first.contains(m_SubjectNameList.at(index)))
                held->first.insert(m_SubjectNameList.at(index), index);
        held->names = m_SubjectNameList;
    }
    return held->first.value(name, -1);
}

long long CDataPack::addSubject(const QString& name)
{
    // Names and packs run in parallel, so the pack count is also the position the new name gets.
    const long long index = m_SubjectList.size();
    SSubjectIndex* const held = m_pSubjectIndex.load(std::memory_order_acquire);
    if (held) {
        // An index in force follows the new name instead of being built again.
        const QMutexLocker locker(&held->lock);
        const bool indexed =
            m_SubjectNameList.size() >= g_nIndexedSubjects && m_SubjectNameList.isSharedWith(held->names);
        // Lets go of the shared data first: otherwise the append would detach and copy the whole
        // name list for each nested pack added.
        held->names = QStringList();
        m_SubjectNameList.append(name);
        if (indexed) {
            if (!held->first.contains(name))
                held->first.insert(name, int(index));
            held->names = m_SubjectNameList;
        }
    } else {
        m_SubjectNameList.append(name);
    }
    m_SubjectList.append(CDataPack());
    CDataPack& subject = m_SubjectList.last();
    subject.setParent(this);
    subject.m_bTextMode = m_bTextMode;
    return index;
}

void CDataPack::clearEmptySubject(long long index)
{
    // Called after a write or a salvage that may have left nothing in the pack, or put nothing
    // into one just added. When it is removed, the later ones move down one place, so indexes
    // found before no longer hold.
    if (index < 0 || index >= m_SubjectList.size())
        return;
    if (!m_SubjectList.at(int(index)).isEmpty())
        return;
    m_SubjectNameList.removeAt(int(index));
    m_SubjectList.remove(int(index));
}

CDataPack CDataPack::getDataPack(const QString& path) const
{
    QString first, rest;
    splitKey(path, first, rest);
    const int index = subjectIndex(first);
    if (index < 0)
        return CDataPack();
    if (!rest.isEmpty())
        return m_SubjectList.at(index).getDataPack(rest);
    return m_SubjectList.at(index);
}

void CDataPack::setDataPack(const QString& path, const CDataPack& pack)
{
    // A private copy first: the pack given may be this one or live inside it.
    const CDataPack copy(pack);
    QString first, rest;
    splitKey(path, first, rest);
    int index = subjectIndex(first);
    // Missing packs on the way are made, and unlike writeEntry nothing here removes them again
    // when the pack given is empty.
    if (index < 0)
        index = int(addSubject(first));
    if (!rest.isEmpty()) {
        m_SubjectList[index].setDataPack(rest, copy);
        return;
    }
    m_SubjectList[index] = copy;
    // The assignment brought along the copy's parent, which is that of the pack given.
    m_SubjectList[index].setParent(this);
}

// ---------------------------------------------------------------------------
// List conversions

QVector<long long> CDataPack::toIntList(const QVector<IVector3D>& list) const
{
    QVector<long long> flat;
    flat.reserve(3 * list.size());
    // (1, 2, 3) and (4, 5, 6) become 1 to 6 in that order; toIVector3DList undoes it.
    for (const IVector3D& v : list)
        flat << v.i << v.j << v.k;
    return flat;
}

QVector<IVector3D> CDataPack::toIVector3DList(const QVector<long long>& list) const
{
    QVector<IVector3D> triples;
    triples.reserve(list.size() / 3);
    // A rest of one or two numbers is dropped: 7 numbers give 2 triples.
    for (int n = 0; n + 2 < list.size(); n += 3)
        triples.append(IVector3D(list[n], list[n + 1], list[n + 2]));
    return triples;
}

QVector<DVector3D> CDataPack::toDVector3DList(const QVector<double>& list) const
{
    QVector<DVector3D> vectors;
    vectors.reserve(list.size() / 3);
    for (int n = 0; n + 2 < list.size(); n += 3)
        vectors.append(DVector3D(list[n], list[n + 1], list[n + 2]));
    return vectors;
}

QVector<double> CDataPack::toDoubleList(const QVector<DVector3D>& list) const
{
    QVector<double> flat;
    flat.reserve(3 * list.size());
    for (const DVector3D& v : list)
        flat << v.x << v.y << v.z;
    return flat;
}

// ---------------------------------------------------------------------------
// Byte form
//
// Fourteen tables, each a name list followed by its values, then the nested
// pack names and one length-prefixed byte array per nested pack. String to
// StringList values carry a count (StringList comes right after IntList);
// IVector3D, DVector3D, Matrix4x4 and Transform values follow their names
// without one. A transform is written as its matrix alone.

QByteArray CDataPack::saveToByteArray() const
{
    CByteWriter writer;
    writeTables(writer);
    return writer.bytes();
}

void CDataPack::writeTables(CByteWriter& out) const
{
    const STables& t = tables();
    const SRareTables& r = rareTables();
    writeCounted(out, t.m_String.names, t.m_String.values);
    writeCounted(out, t.m_Double.names, t.m_Double.values);
    writeCounted(out, t.m_Int.names, t.m_Int.values);
    writeCounted(out, t.m_Bool.names, t.m_Bool.values);
    writeCounted(out, r.m_QPoint.names, r.m_QPoint.values);
    writeCounted(out, r.m_QPointF.names, r.m_QPointF.values);
    writeCounted(out, r.m_Color.names, r.m_Color.values);
    writeCounted(out, r.m_Font.names, r.m_Font.values);
    writeCounted(out, r.m_IntList.names, r.m_IntList.values);
    writeCounted(out, r.m_StringList.names, r.m_StringList.values);
    writeFixed(out, r.m_IVector3D.names, r.m_IVector3D.values);
    writeFixed(out, r.m_DVector3D.names, r.m_DVector3D.values);
    writeFixed(out, r.m_Matrix4x4.names, r.m_Matrix4x4.values);
    writeFixed(out, r.m_Transform.names, r.m_Transform.values);
    writeList(out, m_SubjectNameList);
    for (const CDataPack& subject : m_SubjectList) {
        // The nested pack is written straight into the same array, its length filled in
        // afterwards, instead of being built apart and copied once per level.
        const int start = out.beginArray();
        subject.writeTables(out);
        out.endArray(start);
    }
}

bool CDataPack::loadFromByteArray(QByteArray array, double version)
{
    return parse(array, version, 0);
}

bool CDataPack::parse(const QByteArray& array, double version, int depth)
{
    // Everything is read into locals, so false leaves the pack as it was. An empty array is
    // refused, also for a nested pack, where it fails the whole load; depth 128 is still read, 129
    // is not.
    if (array.isEmpty() || depth > MaxNestingDepth)
        return false;
    CByteReader in(array);
    // The tables are read here and kept only when they hold something: most packs hold none of
    // the rare kinds, and packs of nested packs alone no value.
    STables read;
    SRareTables rare;
    // Once set, the remaining tables are skipped and stay empty, so an array that stops at a
    // table's border loads.
    bool ended = false;
    // Smallest stored sizes: a text 4 bytes, a colour 11, a font well above 8.
    bool ok = readCountedTable(in, array, read.m_String.names, read.m_String.values, 4, ended);
    ok = ok && (ended || readCountedTable(in, array, read.m_Double.names, read.m_Double.values, 8, ended));
    ok = ok && (ended || readCountedTable(in, array, read.m_Int.names, read.m_Int.values, 8, ended));
    ok = ok && (ended || readCountedTable(in, array, read.m_Bool.names, read.m_Bool.values, 1, ended));
    ok = ok && (ended || readCountedTable(in, array, rare.m_QPoint.names, rare.m_QPoint.values, 8, ended));
    ok = ok && (ended || readCountedTable(in, array, rare.m_QPointF.names, rare.m_QPointF.values, 16, ended));
    ok = ok && (ended || readCountedTable(in, array, rare.m_Color.names, rare.m_Color.values, 11, ended));
    ok = ok && (ended || readCountedTable(in, array, rare.m_Font.names, rare.m_Font.values, 8, ended));
    ok = ok && (ended || readCountedTable(in, array, rare.m_IntList.names, rare.m_IntList.values, 4, ended));
    ok = ok && (ended || readCountedTable(in, array, rare.m_StringList.names, rare.m_StringList.values, 4, ended));
    ok = ok && (ended || readFixedTable(in, array, rare.m_IVector3D.names, rare.m_IVector3D.values, 24, ended));
    ok = ok && (ended || readFixedTable(in, array, rare.m_DVector3D.names, rare.m_DVector3D.values, 24, ended));
    ok = ok && (ended || readFixedTable(in, array, rare.m_Matrix4x4.names, rare.m_Matrix4x4.values, 128, ended));
    ok = ok && (ended || readFixedTable(in, array, rare.m_Transform.names, rare.m_Transform.values, 128, ended));
    QStringList subjectNames;
    QVector<CDataPack> subjects;
    if (ok && !ended && !in.atEnd()) {
        // A nested pack takes at least 4 bytes for its name's length, 4 for its own and 100 for
        // its content: three of them need 324 bytes after the count.
        ok = readNames(in, subjectNames, 8 + EmptyPackBytes, &array);
        // Reserved up front so packs stay where they were parsed, as their own nested packs point
        // at them.
        subjects.reserve(subjectNames.size());
        for (int n = 0; ok && n < subjectNames.size(); ++n) {
            QByteArray bytes;
            ok = in.read(bytes);
            subjects.append(CDataPack());
            ok = ok && subjects.last().parse(bytes, version, depth + 1);
        }
    }
    if (!ok)
        return false;

    // A pack without values keeps no tables, nor one without values of the rare kinds their block;
    // the blocks made share the lists read.
    if (!rare.isEmpty())
        read.m_pRare = new SRareTables(std::move(rare));
    QExplicitlySharedDataPointer<STables> loaded(read.isEmpty() ? nullptr : new STables(std::move(read)));
    // No check can fail from here on; the old tables and nested packs go away with the locals they
    // are swapped into.
    m_pTables.swap(loaded);
    m_SubjectNameList = subjectNames;
    m_SubjectList.swap(subjects);
    // Loaded nested packs take this pack's text mode; their own nested packs
    // keep what they were loaded with.
    for (CDataPack& subject : m_SubjectList) {
        subject.setParent(this);
        subject.m_bTextMode = m_bTextMode;
    }
    return true;
}

SDataPackSalvage CDataPack::loadReadablePart(const QByteArray& array, double version)
{
    SDataPackSalvage report;
    // Whole arrays take the strict way, which replaces the content. When it fails the pack is
    // untouched, and salvage adds to what it held.
    if (parse(array, version, 0)) {
        report.kept = entryCount();
        return report;
    }
    salvage(array, version, 0, QString(), report);
    return report;
}

int CDataPack::entryCount() const
{
    const STables& t = tables();
    const SRareTables& r = rareTables();
    int count = t.m_String.names.size() + t.m_Double.names.size() + t.m_Int.names.size() + t.m_Bool.names.size() +
                r.m_QPoint.names.size() + r.m_QPointF.names.size() + r.m_Color.names.size() +
                r.m_Font.names.size() + r.m_IntList.names.size() + r.m_IVector3D.names.size() +
                r.m_DVector3D.names.size() + r.m_StringList.names.size() + r.m_Matrix4x4.names.size() +
                r.m_Transform.names.size();
    for (const CDataPack& subject : m_SubjectList)
        count += subject.entryCount();
    return count;
}

void CDataPack::salvage(const QByteArray& array, double version, int depth, const QString& prefix,
                        SDataPackSalvage& report)
{
    // Lost names are reported with their full path, as in "A.B.Width". The flag is set even with
    // no names to tell, as when the count itself was damaged.
    const auto lose = [&report, &prefix](const QStringList& names) {
        for (const QString& name : names)
            report.lost.append(prefix + name);
        report.restUnread = true;
    };
    if (depth > MaxNestingDepth) {
        report.restUnread = true;
        return;
    }
    CByteReader in(array);
    bool ended = false;
    bool ok = true;
    QStringList unread;
    // The first damaged table ends it: tables carry no length of their own, so where the next one
    // begins is unknown.
    const auto table = [&](auto& entries, bool counted) {
        if (ok && !ended)
            ok = salvageTable(in, entries.names, entries.values, counted, unread, ended, report.kept);
    };
    // Both calls detach, so the entries merge into blocks that no copy of this pack shares. r
    // stays valid through the second call, because the outer block is unshared by then.
    SRareTables& r = editRareTables();
    STables& t = editTables();
    table(t.m_String, true);
    table(t.m_Double, true);
    table(t.m_Int, true);
    table(t.m_Bool, true);
    table(r.m_QPoint, true);
    table(r.m_QPointF, true);
    table(r.m_Color, true);
    table(r.m_Font, true);
    table(r.m_IntList, true);
    table(r.m_StringList, true);
    table(r.m_IVector3D, false);
    table(r.m_DVector3D, false);
    table(r.m_Matrix4x4, false);
    table(r.m_Transform, false);
    if (!ok)
        lose(unread);
    // The edit calls made the blocks whether or not anything was read; empty ones are dropped
    // again, as parse would not keep them.
    if (r.isEmpty())
        t.m_pRare.reset();
    if (t.isEmpty())
        m_pTables.reset();
    QStringList names;
    if (ok && !ended && !in.atEnd() && !readNames(in, names, 0)) {
        // Nested packs named before the list broke off are not read at all.
        lose(names);
        names.clear();
    }
    for (int n = 0; n < names.size(); ++n) {
        // Each nested pack is framed by its length: one that is damaged inside leaves the next
        // ones readable; one that the bytes cut off ends the reading with what it holds.
        const qint64 at = in.position();
        const qint64 left = array.size() - at;
        // The length is looked at in the raw bytes, since reading a cut array through the reader
        // would fail it and give nothing. With 10 bytes left and a length of 20, the 6 bytes after
        // the length are salvaged.
        const quint32 length = left >= 4 ? qFromBigEndian<quint32>(array.constData() + at) : 0;
        const bool whole = left >= 4 && (length == 0xFFFFFFFFu || qint64(length) <= left - 4);
        QByteArray bytes;
        if (whole) {
            if (length != 0xFFFFFFFFu)
                bytes = array.mid(int(at + 4), int(length));
            // Goes past the pack however its parsing turns out, so the next one is read from its
            // own border.
            in.seek(at + 4 + (length == 0xFFFFFFFFu ? 0 : qint64(length)));
        } else if (left > 4) {
            bytes = array.mid(int(at + 4));
        }
        const QString& name = names.at(n);
        CDataPack read;
        int index = subjectIndex(name);
        if (read.parse(bytes, version, depth + 1)) {
            // Read whole: it replaces the nested pack of its name.
            report.kept += read.entryCount();
            read.m_bTextMode = m_bTextMode;
            if (index < 0)
                index = int(addSubject(name));
            m_SubjectList[index] = read;
            // An empty result still replaces the old pack and is then removed, so no nested pack
            // without content is left.
            clearEmptySubject(index);
        } else if (bytes.isEmpty()) {
            lose({name});
        } else {
            if (index < 0)
                index = int(addSubject(name));
            // Goes down into the damaged pack, merging into the one already there; the prefix
            // grows by its name, so losses in it report the full path.
            m_SubjectList[index].salvage(bytes, version, depth + 1, prefix + name + QLatin1Char('.'), report);
            clearEmptySubject(index);
        }
        if (!whole) {
            lose(names.mid(n + 1));
            break;
        }
    }
    // Packs stored above by assignment brought the parent of the local they came from.
    for (CDataPack& subject : m_SubjectList)
        subject.setParent(this);
}

// ---------------------------------------------------------------------------
// Typed access

template <class T, class Tables>
void CDataPack::writeValue(STable<T> Tables::*table, const QString& key, const T& value, const T& def)
{
    writeEntry(table, key, value, def);
    // Comes after each typed write, changed or not. For "A.B" the nested pack A has made this call
    // with "B" before this pack makes it with the full key.
    parameterWritten(key);
}

template <class T, class Tables>
void CDataPack::writeEntry(STable<T> Tables::*table, const QString& key, const T& value, const T& def)
{
    const int dot = nestedDot(key);
    if (dot >= 0) {
        const QString first = key.left(dot);
        int index = subjectIndex(first);
        // Made even when the value turns out to be the default; clearEmptySubject below removes it
        // again if nothing was stored.
        if (index < 0)
            index = int(addSubject(first));
        // Through setParameter rather than writeEntry, so the nested pack applies its own text
        // mode and may go deeper.
        m_SubjectList[index].setParameter(key.mid(dot + 1), value, def);
        clearEmptySubject(index);
        return;
    }
    const STable<T>& current = readTable(table);
    const int at = current.names.indexOf(key);
    // Tells of this write alone: writing 5 over 3 sets it, writing 5 again clears it. A missing
    // entry counts as holding def.
    m_bChanged = !sameValue(at >= 0 ? current.values.at(at) : def, value);
    // A value equal to def is kept by having no entry, so a later read with another default gives
    // that other one.
    if (sameValue(value, def)) {
        if (at >= 0) {
            STable<T>& entries = writeTable(table);
            entries.names.removeAt(at);
            entries.values.remove(at);
        }
        return;
    }
    STable<T>& entries = writeTable(table);
    if (at >= 0) {
        storeValue(entries.values[at], value);
        return;
    }
    entries.names.append(key);
    entries.values.append(value);
}

template <class T, class Tables, class Reader>
T CDataPack::readValue(STable<T> Tables::*table, Reader reader, const QString& key, const T& def) const
{
    // The key's parts are looked up where they stand in it; only a nested pack in text mode
    // takes the rest of the key as a text of its own.
    const CDataPack* pack = this;
    // For "A.B.Width" the loop goes into A, then into B, and leaves from at the start of Width. A
    // dot at the end stops it, so "Width." is looked up as an entry of that name.
    int from = 0;
    for (int dot = key.indexOf(QLatin1Char('.')); dot >= 0 && dot < key.size() - 1;
         dot = key.indexOf(QLatin1Char('.'), from)) {
        const int index = pack->subjectIndex(key.midRef(from, dot - from));
        if (index < 0)
            return def;
        pack = &pack->m_SubjectList.at(index);
        from = dot + 1;
        if (pack->m_bTextMode)
            return (pack->*reader)(key.mid(from), def);
    }
    const STable<T>& entries = pack->readTable(table);
    const int at = nameIndex(entries.names, key.midRef(from));
    return at >= 0 ? entries.values.at(at) : def;
}

void CDataPack::setParameter(const QString& key, const QString& value, const QString& def)
{
    // The text table has the same place in both modes; the typed setters end here in text mode, so
    // this one must not look at the mode.
    writeValue(&STables::m_String, key, value, def);
}

// Needed for literals: without an overload of its own a const char* would go to the bool one, as a
// pointer turns into bool before it turns into a QString.
void CDataPack::setParameter(const QString& key, const char* value, const QString& def)
{
    setParameter(key, QString::fromUtf8(value), def);
}

void CDataPack::setParameter(const QString& key, const char* value, const char* def)
{
    setParameter(key, QString::fromUtf8(value), QString::fromUtf8(def));
}

void CDataPack::setParameter(const QString& key, double value, double def)
{
    // Unlike the other kinds, a default double leaves an entry, the text "Default", since only an
    // empty text equals the QString() passed as default and is removed.
    if (m_bTextMode)
        setParameter(key, value == def ? QStringLiteral("Default") : CDataPackText::fromDouble(value), QString());
    else
        writeValue(&STables::m_Double, key, value, def);
}

void CDataPack::setParameter(const QString& key, long long value, long long def)
{
    // The empty text equals the default passed along, so in text mode too a default value removes
    // its entry.
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromInt(value), QString());
    else
        writeValue(&STables::m_Int, key, value, def);
}

void CDataPack::setParameter(const QString& key, bool value, bool def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromBool(value), QString());
    else
        writeValue(&STables::m_Bool, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QPoint& value, const QPoint& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromQPoint(value), QString());
    else
        writeValue(&SRareTables::m_QPoint, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QPointF& value, const QPointF& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromQPointF(value), QString());
    else
        writeValue(&SRareTables::m_QPointF, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QColor& value, const QColor& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromColor(value), QString());
    else
        writeValue(&SRareTables::m_Color, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QFont& value, const QFont& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromFont(value), QString());
    else
        writeValue(&SRareTables::m_Font, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QVector<long long>& value, const QVector<long long>& def)
{
    if (m_bTextMode)
        setParameter(key, CDataPackText::fromIntList(value), CDataPackText::fromIntList(def));
    else
        writeValue(&SRareTables::m_IntList, key, value, def);
}

void CDataPack::setParameter(const QString& key, const IVector3D& value, const IVector3D& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromIVector3D(value), QString());
    else
        writeValue(&SRareTables::m_IVector3D, key, value, def);
}

void CDataPack::setParameter(const QString& key, const DVector3D& value, const DVector3D& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromDVector3D(value), QString());
    else
        writeValue(&SRareTables::m_DVector3D, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QStringList& value, const QStringList& def)
{
    if (m_bTextMode)
        setParameter(key, CDataPackText::fromStringList(value), CDataPackText::fromStringList(def));
    else
        writeValue(&SRareTables::m_StringList, key, value, def);
}

void CDataPack::setParameter(const QString& key, const DMatrix4x4& value, const DMatrix4x4& def)
{
    if (m_bTextMode)
        setParameter(key, value == def ? QString() : CDataPackText::fromMatrix(value), QString());
    else
        writeValue(&SRareTables::m_Matrix4x4, key, value, def);
}

void CDataPack::setParameter(const QString& key, const CTransform& value, const CTransform& def)
{
    // Goes to the matrix overload, so in text mode a transform is stored as the text of its
    // matrix, which getParameterTransform reads back.
    if (m_bTextMode)
        setParameter(key, value.m_Matrix, def.m_Matrix);
    else
        writeValue(&SRareTables::m_Transform, key, value, def);
}

void CDataPack::setParameter(const QString& key, const QVector<IVector3D>& value, const QVector<IVector3D>& def)
{
    // No table of its own: triples lie flat among the int lists, and their names show up in
    // getIntListParameterNameList.
    setParameter(key, toIntList(value), toIntList(def));
}

QString CDataPack::getParameterString(const QString& key, const QString& def) const
{
    return readValue(&STables::m_String, &CDataPack::getParameterString, key, def);
}

double CDataPack::getParameterDouble(const QString& key, double def) const
{
    if (m_bTextMode)
        return CDataPackText::toDouble(getParameterString(key, QString()), def);
    return readValue(&STables::m_Double, &CDataPack::getParameterDouble, key, def);
}

long long CDataPack::getParameterInt(const QString& key, long long def) const
{
    if (m_bTextMode)
        return CDataPackText::toInt(getParameterString(key, QString()), def);
    return readValue(&STables::m_Int, &CDataPack::getParameterInt, key, def);
}

bool CDataPack::getParameterBool(const QString& key, bool def) const
{
    if (m_bTextMode)
        return CDataPackText::toBool(getParameterString(key, QString()), def);
    return readValue(&STables::m_Bool, &CDataPack::getParameterBool, key, def);
}

QPoint CDataPack::getParameterQPoint(const QString& key, const QPoint& def) const
{
    if (m_bTextMode)
        return CDataPackText::toQPoint(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_QPoint, &CDataPack::getParameterQPoint, key, def);
}

QPointF CDataPack::getParameterQPointF(const QString& key, const QPointF& def) const
{
    if (m_bTextMode)
        return CDataPackText::toQPointF(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_QPointF, &CDataPack::getParameterQPointF, key, def);
}

QColor CDataPack::getParameterColor(const QString& key, const QColor& def) const
{
    if (m_bTextMode)
        return CDataPackText::toColor(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_Color, &CDataPack::getParameterColor, key, def);
}

QFont CDataPack::getParameterFont(const QString& key, const QFont& def) const
{
    if (m_bTextMode)
        return CDataPackText::toFont(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_Font, &CDataPack::getParameterFont, key, def);
}

QVector<long long> CDataPack::getParameterIntList(const QString& key, const QVector<long long>& def) const
{
    if (m_bTextMode)
        return CDataPackText::toIntList(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_IntList, &CDataPack::getParameterIntList, key, def);
}

IVector3D CDataPack::getParameterIVector3D(const QString& key, const IVector3D& def) const
{
    if (m_bTextMode)
        return CDataPackText::toIVector3D(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_IVector3D, &CDataPack::getParameterIVector3D, key, def);
}

DVector3D CDataPack::getParameterDVector3D(const QString& key, const DVector3D& def) const
{
    if (m_bTextMode)
        return CDataPackText::toDVector3D(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_DVector3D, &CDataPack::getParameterDVector3D, key, def);
}

QStringList CDataPack::getParameterStringList(const QString& key, const QStringList& def) const
{
    if (m_bTextMode)
        return CDataPackText::toStringList(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_StringList, &CDataPack::getParameterStringList, key, def);
}

DMatrix4x4 CDataPack::getParameterMatrix4x4(const QString& key, const DMatrix4x4& def) const
{
    if (m_bTextMode)
        return CDataPackText::toMatrix(getParameterString(key, QString()), def);
    return readValue(&SRareTables::m_Matrix4x4, &CDataPack::getParameterMatrix4x4, key, def);
}

CTransform CDataPack::getParameterTransform(const QString& key, const CTransform& def) const
{
    if (m_bTextMode) {
        CTransform transform;
        transform.setMatrix(getParameterMatrix4x4(key, def.m_Matrix));
        return transform;
    }
    return readValue(&SRareTables::m_Transform, &CDataPack::getParameterTransform, key, def);
}

QVector<IVector3D> CDataPack::getParameterIVector3DList(const QString& key, const QVector<IVector3D>& def) const
{
    // The default is flattened as well, since the int list getter gives it back when there is no
    // entry; a trailing rest of fewer than three numbers is dropped.
    return toIVector3DList(getParameterIntList(key, toIntList(def)));
}

QVector<double> CDataPack::getParameterDoubleList(const QString& key, const QVector<double>& def) const
{
    if (m_bTextMode)
        return CDataPackText::toDoubleList(getParameterString(key, QString()), def);
    // No table holds lists of doubles, so outside text mode the only source is a nested pack in
    // text mode further down; otherwise def comes back.
    const int dot = nestedDot(key);
    if (dot < 0)
        return def;
    const int index = subjectIndex(key.left(dot));
    return index < 0 ? def : m_SubjectList.at(index).getParameterDoubleList(key.mid(dot + 1), def);
}

// ---------------------------------------------------------------------------
// Sub-parameter lists

template <class T, class Tables> QStringList CDataPack::levelNames(STable<T> Tables::*table, const QString& path) const
{
    // The last step of the path: each level takes off one part, and for "A.B" the pack B under A
    // gives its names. A part that is not found gives an empty list. A "*" has no special meaning
    // here, unlike in walkPath.
    if (path.isEmpty())
        return readTable(table).names;
    QString first, rest;
    splitKey(path, first, rest);
    const int index = subjectIndex(first);
    return index < 0 ? QStringList() : m_SubjectList.at(index).levelNames(table, rest);
}

QStringList CDataPack::getSubParameterNameList(const QString& path) const
{
    if (path.isEmpty())
        return m_SubjectNameList;
    QString first, rest;
    splitKey(path, first, rest);
    const int index = subjectIndex(first);
    return index < 0 ? QStringList() : m_SubjectList.at(index).getSubParameterNameList(rest);
}

QVector<long long> CDataPack::getSubParameterIdList(const QString& path) const
{
    QVector<long long> ids;
    for (const QString& name : getSubParameterNameList(path)) {
        bool ok = false;
        // Names "3", "Main" and "10" give 3 and 10. A number outside the range of int is left out
        // like a name that is none.
        const int id = name.toInt(&ok, 10);
        if (ok)
            ids.append(id);
    }
    return ids;
}

QStringList CDataPack::getStringParameterNameList(const QString& path) const
{
    return levelNames(&STables::m_String, path);
}
QStringList CDataPack::getDoubleParameterNameList(const QString& path) const
{
    return levelNames(&STables::m_Double, path);
}
QStringList CDataPack::getIntParameterNameList(const QString& path) const
{
    return levelNames(&STables::m_Int, path);
}
QStringList CDataPack::getBoolParameterNameList(const QString& path) const
{
    return levelNames(&STables::m_Bool, path);
}
QStringList CDataPack::getQPointParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_QPoint, path);
}
QStringList CDataPack::getQPointFParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_QPointF, path);
}
QStringList CDataPack::getColorParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_Color, path);
}
QStringList CDataPack::getFontParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_Font, path);
}
QStringList CDataPack::getIntListParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_IntList, path);
}
QStringList CDataPack::getStringListParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_StringList, path);
}
QStringList CDataPack::getIVector3DParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_IVector3D, path);
}
QStringList CDataPack::getDVector3DParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_DVector3D, path);
}
QStringList CDataPack::getMatrix4x4ParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_Matrix4x4, path);
}
QStringList CDataPack::getTransformParameterNameList(const QString& path) const
{
    return levelNames(&SRareTables::m_Transform, path);
}

template <class Action> void CDataPack::walkPath(const QString& path, Action action)
{
    // The path's parts are looked up where they stand in it; only the last one is a text of its
    // own, made once for every pack a "*" reaches, as it stands at one place in the path.
    QString last;
    bool made = false;
    walkPath(path, 0, [&](CDataPack& pack, int from, int end) {
        if (!made) {
            last = from == 0 && end == path.size() ? path : path.mid(from, end - from);
            made = true;
        }
        action(pack, last);
    });
}

template <class Action> void CDataPack::walkPath(const QString& path, int from, Action action)
{
    const int dot = path.indexOf(QLatin1Char('.'), from);
    // The last part is handed over with the pack that holds it, not gone into; a trailing dot is
    // left off, so "A.B." ends at pack A with B.
    if (dot < 0 || dot == path.size() - 1) {
        action(*this, from, dot < 0 ? path.size() : dot);
        return;
    }
    const QStringRef first = path.midRef(from, dot - from);
    // "*.B" calls action once for each nested pack with the part B, also for packs that have no B.
    if (first == allNames()) {
        // Nothing below changes this level, so the indexes stay valid.
        for (int index = 0; index < m_SubjectList.size(); ++index)
            m_SubjectList[index].walkPath(path, dot + 1, action);
        return;
    }
    const int index = subjectIndex(first);
    if (index >= 0)
        m_SubjectList[index].walkPath(path, dot + 1, action);
}

void CDataPack::clearSubParameter(const QString& path)
{
    walkPath(path, [](CDataPack& pack, const QString& last) {
        if (last == allNames()) {
            // Both lists are emptied together, as their positions have to match.
            pack.m_SubjectNameList.clear();
            pack.m_SubjectList.clear();
            return;
        }
        const int index = pack.subjectIndex(last);
        if (index < 0)
            return;
        // Only the first nested pack of the name goes; a second one of the same name would stay.
        pack.m_SubjectNameList.removeAt(index);
        pack.m_SubjectList.remove(index);
    });
}

void CDataPack::clearSubParameters(const QString& path, const std::function<bool(const QString&)>& named)
{
    // The packs kept are gathered in one pass: removing them one at a time moves the rest each time.
    const auto clear = [&named](CDataPack& pack) {
        // A name goes in when its first pack is removed; a later pack of the same name is then
        // kept, as clearSubParameter also takes just the first, and named is not asked about it
        // again.
        QSet<QString> removed;
        QVector<int> kept;
        kept.reserve(pack.m_SubjectNameList.size());
        for (int index = 0; index < pack.m_SubjectNameList.size(); ++index) {
            const QString& name = pack.m_SubjectNameList.at(index);
            if (!removed.contains(name) && named(name))
                removed.insert(name);
            else
                kept.append(index);
        }
        if (removed.isEmpty())
            return;
        QStringList names;
        QVector<CDataPack> packs;
        names.reserve(kept.size());
        packs.reserve(kept.size());
        for (int index : qAsConst(kept)) {
            names.append(pack.m_SubjectNameList.at(index));
            packs.append(pack.m_SubjectList.at(index));
        }
        pack.m_SubjectNameList = names;
        pack.m_SubjectList = packs;
    };
    if (path.isEmpty()) {
        clear(*this);
        return;
    }
    // The added "*" makes the walk stop at the packs path leads to rather than at their parents;
    // for "A" the walk of "A.*" calls clear on A.
    walkPath(path + QLatin1Char('.') + allNames(), [&clear](CDataPack& pack, const QString&) { clear(pack); });
}

void CDataPack::applySubParameterOffset(const QString& path, long long offset)
{
    // Renames by index over the packs as they stood before the first change,
    // so that a new name never hides a pack whose turn has not come yet.
    walkPath(path, [offset](CDataPack& pack, const QString& last) {
        auto rename = [&pack, offset](int index) {
            bool ok = false;
            // Names that are no int are left alone, and so is one whose sum would overflow 64
            // bits. With offset 10 "5" becomes "15" and "Main" stays.
            const long long id = pack.m_SubjectNameList.at(index).toInt(&ok, 10);
            long long renamed = 0;
            if (ok && !__builtin_add_overflow(id, offset, &renamed))
                pack.m_SubjectNameList[index] = QString::number(renamed);
        };
        if (last == allNames()) {
            for (int index = 0; index < pack.m_SubjectNameList.size(); ++index)
                rename(index);
            return;
        }
        const int index = pack.subjectIndex(last);
        if (index >= 0)
            rename(index);
    });
}

void CDataPack::swapSubParameter(const QString& from, const QString& to)
{
    QString fromFirst, fromRest, toFirst, toRest;
    splitKey(from, fromFirst, fromRest);
    splitKey(to, toFirst, toRest);
    const int index = subjectIndex(fromFirst);
    // Both paths must have the same number of parts, as each level renames one: "A.B" to "C.D"
    // renames A to C and then B to D inside it.
    if (index < 0 || from.count(QLatin1Char('.')) != to.count(QLatin1Char('.')))
        return;
    if (fromFirst != toFirst) {
        // A name already taken is not given a second time, as look-ups would only find the first
        // of the two.
        if (subjectIndex(toFirst) >= 0)
            return;
        m_SubjectNameList[index] = toFirst;
    }
    if (fromRest != toRest)
        m_SubjectList[index].swapSubParameter(fromRest, toRest);
}

void CDataPack::swapSubParameterOrder(const QString& path, long long a, long long b, bool keepNames)
{
    if (!path.isEmpty()) {
        QString first, rest;
        splitKey(path, first, rest);
        const int index = subjectIndex(first);
        if (index >= 0)
            m_SubjectList[index].swapSubParameterOrder(rest, a, b, keepNames);
        return;
    }
    const long long count = m_SubjectList.size();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    // A copy is needed since the first assignment overwrites a. Both packs have the same parent,
    // so the pointers stay right.
    const CDataPack held = m_SubjectList.at(int(a));
    m_SubjectList[int(a)] = m_SubjectList.at(int(b));
    m_SubjectList[int(b)] = held;
    // With keepNames the names stay in place and the contents trade them: packs X, Y holding 1, 2
    // become X holding 2 and Y holding 1. Otherwise the names move along and only the order
    // changes.
    if (!keepNames)
        m_SubjectNameList.swapItemsAt(int(a), int(b));
}

QString CDataPack::getSubParameterString(const QString& prefix, const QString& name, const QString& def) const
{
    // Both places are filled in one pass, so a "%1" or "%2" inside prefix is not replaced. Prefix
    // "A.B" with name "Width" reads "A.B.Width".
    return getParameterString(QString("%1.%2").arg(prefix, name), def);
}

long long CDataPack::getSubParameterInt(const QString& prefix, const QString& name, long long def) const
{
    return getParameterInt(QString("%1.%2").arg(prefix, name), def);
}

bool CDataPack::getSubParameterBool(const QString& prefix, const QString& name, bool def) const
{
    return getParameterBool(QString("%1.%2").arg(prefix, name), def);
}

double CDataPack::getSubParameterDouble(const QString& prefix, const QString& name, double def) const
{
    return getParameterDouble(QString("%1.%2").arg(prefix, name), def);
}

void CDataPack::setSubParameter(const QString& prefix, const QString& name, bool value, bool def)
{
    setParameter(QString("%1.%2").arg(prefix, name), value, def);
}

void CDataPack::setSubParameter(const QString& prefix, const QString& name, long long value, long long def)
{
    setParameter(QString("%1.%2").arg(prefix, name), value, def);
}

void CDataPack::setSubParameter(const QString& prefix, const QString& name, double value, double def)
{
    setParameter(QString("%1.%2").arg(prefix, name), value, def);
}

void CDataPack::setSubParameter(const QString& prefix, const QString& name, const QString& value, const QString& def)
{
    setParameter(QString("%1.%2").arg(prefix, name), value, def);
}

// As with setParameter, keeps a literal from being taken as a bool.
void CDataPack::setSubParameter(const QString& prefix, const QString& name, const char* value, const QString& def)
{
    setSubParameter(prefix, name, QString::fromUtf8(value), def);
}

void CDataPack::setSubParameter(const QString& prefix, const QString& name, const char* value, const char* def)
{
    setSubParameter(prefix, name, QString::fromUtf8(value), QString::fromUtf8(def));
}

// ---------------------------------------------------------------------------
// Clamping

void CDataPack::clampParameter(const QString& path, double min, double max, double def)
{
    walkPath(path, [&](CDataPack& pack, const QString& last) {
        forEachReached(pack.tables().m_Double.names, last, [&](const QString& name) {
            const double value = pack.getParameterDouble(name, double(NotSetNumber));
            // A missing entry reads as NotSetNumber and stays missing. Values inside the range are
            // not written, so parameterWritten is not called for them.
            if (value != double(NotSetNumber) && !(value >= min && value <= max))
                pack.setParameter(name, clampNumber(value, min, max), def);
        });
    });
}

void CDataPack::clampParameter(const QString& path, long long min, long long max, long long def)
{
    walkPath(path, [&](CDataPack& pack, const QString& last) {
        forEachReached(pack.tables().m_Int.names, last, [&](const QString& name) {
            // The clamped value passes through setParameter, so one that meets def loses its
            // entry: 25 limited to 0 to 10 with def 10 is removed instead of stored.
            const long long value = pack.getParameterInt(name, NotSetNumber);
            if (value != NotSetNumber && !(value >= min && value <= max))
                pack.setParameter(name, clampNumber(value, min, max), def);
        });
    });
}

void CDataPack::clampParameter(const QString& path, const QPoint& min, const QPoint& max, const QPoint& def)
{
    walkPath(path, [&](CDataPack& pack, const QString& last) {
        forEachReached(pack.rareTables().m_QPoint.names, last, [&](const QString& name) {
            // Each coordinate is limited by itself: (-5, 20) between (0, 0) and (10, 10) becomes
            // (0, 10).
            const QPoint value = pack.getParameterQPoint(name, QPoint(NotSetNumber, NotSetNumber));
            pack.setParameter(name,
                              QPoint(clampComponent(value.x(), min.x(), max.x()),
                                     clampComponent(value.y(), min.y(), max.y())),
                              def);
        });
    });
}

void CDataPack::clampParameter(const QString& path, const QPointF& min, const QPointF& max, const QPointF& def)
{
    walkPath(path, [&](CDataPack& pack, const QString& last) {
        forEachReached(pack.rareTables().m_QPointF.names, last, [&](const QString& name) {
            const QPointF value = pack.getParameterQPointF(name, QPointF(NotSetNumber, NotSetNumber));
            pack.setParameter(name,
                              QPointF(clampComponent(value.x(), min.x(), max.x()),
                                      clampComponent(value.y(), min.y(), max.y())),
                              def);
        });
    });
}

void CDataPack::clampParameter(const QString& path, const IVector3D& min, const IVector3D& max, const IVector3D& def)
{
    walkPath(path, [&](CDataPack& pack, const QString& last) {
        forEachReached(pack.rareTables().m_IVector3D.names, last, [&](const QString& name) {
            const IVector3D value =
                pack.getParameterIVector3D(name, IVector3D(NotSetNumber, NotSetNumber, NotSetNumber));
            // Unlike points, an unset component takes the one of def. A missing entry reads as
            // three unset ones, so def results and nothing is stored.
            auto component = [](long long v, long long lo, long long hi, long long unset) {
                return v == NotSetNumber ? unset : clampNumber(v, lo, hi);
            };
            pack.setParameter(name,
                              IVector3D(component(value.i, min.i, max.i, def.i),
                                        component(value.j, min.j, max.j, def.j),
                                        component(value.k, min.k, max.k, def.k)),
                              def);
        });
    });
}

void CDataPack::clampParameter(const QString& path, const DVector3D& min, const DVector3D& max, const DVector3D& def)
{
    walkPath(path, [&](CDataPack& pack, const QString& last) {
        forEachReached(pack.rareTables().m_DVector3D.names, last, [&](const QString& name) {
            // Here an unset component stays NotSetNumber, as in the point forms, instead of taking
            // def's.
            const DVector3D value =
                pack.getParameterDVector3D(name, DVector3D(NotSetNumber, NotSetNumber, NotSetNumber));
            pack.setParameter(name,
                              DVector3D(clampComponent(value.x, min.x, max.x), clampComponent(value.y, min.y, max.y),
                                        clampComponent(value.z, min.z, max.z)),
                              def);
        });
    });
}
