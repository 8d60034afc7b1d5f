#pragma once

#include "core/CTransform.h"
#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QSharedData>
#include <QString>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <type_traits>

class CByteWriter;

// What a damaged byte form of a pack still held, as CDataPack::loadReadablePart found it.
struct SDataPackSalvage
{
    // Entries kept, those of nested packs included.
    int kept = 0;
    // Full dotted keys of what the bytes named but did not hold whole: entries whose values were
    // cut off or damaged, and nested packs not read at all ("Display.PointSize", "Remote").
    QStringList lost;
    // Whether the damage hid more than lost names: what followed it could not be read.
    bool restUnread = false;
};

// Typed, keyed, nested parameter store. Values of fourteen kinds live in
// tables of their own (each kind is its own name space); dotted keys such as
// "BC.3.BCType" walk through nested packs held by value. Every write passes
// a default and a value equal to it is not stored; every read passes a
// default that is returned when nothing is stored. Packs are values: copies
// copy every nested pack, and equality compares the byte arrays.
class CDataPack
{
    // Enables the integer convenience overloads for any integer type but bool.
    template <class V, class D>
    using EnableIfIntegers = typename std::enable_if<
        std::is_integral<V>::value && std::is_integral<D>::value && !std::is_same<V, bool>::value &&
            !std::is_same<D, bool>::value,
        int>::type;

public:
    // Number that marks a value or component as not set; clamping leaves it alone.
    static constexpr long long NotSetNumber = 999999;

    // An empty pack: not in text mode, no parent, changed flag set.
    CDataPack();
    CDataPack(const CDataPack& other);
    virtual ~CDataPack();

    // Copies every table and nested pack, the text mode, the changed flag and
    // the parent link; the copied nested packs point at this pack.
    CDataPack& operator=(const CDataPack& other);
    // True when both packs write the same bytes.
    bool operator==(const CDataPack& other) const;
    bool operator!=(const CDataPack& other) const { return !(*this == other); }

    // Makes this pack a copy of the other.
    virtual void copyData(const CDataPack* other);
    // The persistent byte form of the pack.
    virtual QByteArray saveToByteArray() const;
    // Replaces the contents from a byte form; false (pack unchanged) when the
    // bytes are damaged. The version is handed to nested loaders.
    virtual bool loadFromByteArray(QByteArray array, double version);
    // Takes what a byte form holds: one that loadFromByteArray takes replaces the contents as it
    // does; of a damaged or cut one, entry by entry, every entry read whole before the damage, every
    // nested pack read whole (in place of the present one) and what a damaged nested pack holds in
    // turn replace the present values of their keys, and the rest keeps its present value. Gives
    // what was kept and what was lost.
    SDataPackSalvage loadReadablePart(const QByteArray& array, double version);
    // Entries the pack holds, those of nested packs included.
    int entryCount() const;
    // True when the pack holds no entry and no nested pack.
    virtual bool isEmpty() const;
    // Sets the pack that holds this one (not owned).
    virtual void setParent(CDataPack* parent);
    // The pack that holds this one, or null; never dereferenced by the pack.
    virtual CDataPack* getParent() const;
    // Names of the nested packs at the level the path names.
    virtual QStringList getSubParameterNameList(const QString& path) const;
    // Those names that read as decimal integers, as numbers.
    virtual QVector<long long> getSubParameterIdList(const QString& path) const;
    // Exchanges the nested packs at two indexes of a level; with keepNames
    // the names stay at their indexes and only the contents move.
    virtual void swapSubParameterOrder(const QString& path, long long a, long long b, bool keepNames);
    // i, j and k of every triple, in order.
    virtual QVector<long long> toIntList(const QVector<IVector3D>& list) const;
    // The integers three at a time as triples; a partial last triple is dropped.
    virtual QVector<IVector3D> toIVector3DList(const QVector<long long>& list) const;
    // The reals three at a time as vectors; a partial last vector is dropped.
    virtual QVector<DVector3D> toDVector3DList(const QVector<double>& list) const;
    // x, y and z of every vector, in order.
    virtual QVector<double> toDoubleList(const QVector<DVector3D>& list) const;
    // The string stored under "prefix.name".
    virtual QString getSubParameterString(const QString& prefix, const QString& name, const QString& def) const;
    // A copy of the nested pack the dotted path names, or an empty pack.
    virtual CDataPack getDataPack(const QString& path) const;
    // Stores a copy of the pack at the dotted path, creating the packs on the way.
    virtual void setDataPack(const QString& path, const CDataPack& pack);

    // Whether the last write that reached an entry of this pack changed it.
    bool getIsChanged() const { return m_bChanged; }
    // Whether every value of this pack is held as text.
    bool getIsTextMode() const { return m_bTextMode; }

    // Appends an empty nested pack (text mode inherited) and gives its index.
    long long addSubject(const QString& name);
    // Removes the nested pack at the index when it holds nothing.
    void clearEmptySubject(long long index);

    // Writers: store the value under the key unless it equals the default.
    void setParameter(const QString& key, const QString& value, const QString& def);
    void setParameter(const QString& key, const char* value, const QString& def);
    void setParameter(const QString& key, const char* value, const char* def);
    void setParameter(const QString& key, double value, double def);
    void setParameter(const QString& key, long long value, long long def);
    void setParameter(const QString& key, bool value, bool def);
    void setParameter(const QString& key, const QPoint& value, const QPoint& def);
    void setParameter(const QString& key, const QPointF& value, const QPointF& def);
    void setParameter(const QString& key, const QColor& value, const QColor& def);
    void setParameter(const QString& key, const QFont& value, const QFont& def);
    void setParameter(const QString& key, const QVector<long long>& value, const QVector<long long>& def);
    void setParameter(const QString& key, const IVector3D& value, const IVector3D& def);
    void setParameter(const QString& key, const DVector3D& value, const DVector3D& def);
    void setParameter(const QString& key, const QStringList& value, const QStringList& def);
    void setParameter(const QString& key, const DMatrix4x4& value, const DMatrix4x4& def);
    void setParameter(const QString& key, const CTransform& value, const CTransform& def);
    // Stores a list of triples as one flat integer list.
    void setParameter(const QString& key, const QVector<IVector3D>& value, const QVector<IVector3D>& def);
    // Integer writer for any integer type (int, qint64, ...).
    template <class V, class D, EnableIfIntegers<V, D> = 0>
    void setParameter(const QString& key, V value, D def)
    {
        setParameter(key, static_cast<long long>(value), static_cast<long long>(def));
    }

    // Readers: the stored value, or the default when nothing is stored.
    QString getParameterString(const QString& key, const QString& def) const;
    double getParameterDouble(const QString& key, double def) const;
    long long getParameterInt(const QString& key, long long def) const;
    bool getParameterBool(const QString& key, bool def) const;
    QPoint getParameterQPoint(const QString& key, const QPoint& def) const;
    QPointF getParameterQPointF(const QString& key, const QPointF& def) const;
    QColor getParameterColor(const QString& key, const QColor& def) const;
    QFont getParameterFont(const QString& key, const QFont& def) const;
    QVector<long long> getParameterIntList(const QString& key, const QVector<long long>& def) const;
    IVector3D getParameterIVector3D(const QString& key, const IVector3D& def) const;
    DVector3D getParameterDVector3D(const QString& key, const DVector3D& def) const;
    QStringList getParameterStringList(const QString& key, const QStringList& def) const;
    DMatrix4x4 getParameterMatrix4x4(const QString& key, const DMatrix4x4& def) const;
    CTransform getParameterTransform(const QString& key, const CTransform& def) const;
    // A flat integer list read back as triples.
    QVector<IVector3D> getParameterIVector3DList(const QString& key, const QVector<IVector3D>& def) const;
    // In text mode, the comma-separated reals under the key; otherwise the default.
    QVector<double> getParameterDoubleList(const QString& key, const QVector<double>& def) const;

    // Names of one kind's entries at the level the path names, in table order.
    QStringList getStringParameterNameList(const QString& path) const;
    QStringList getDoubleParameterNameList(const QString& path) const;
    QStringList getIntParameterNameList(const QString& path) const;
    QStringList getBoolParameterNameList(const QString& path) const;
    QStringList getQPointParameterNameList(const QString& path) const;
    QStringList getQPointFParameterNameList(const QString& path) const;
    QStringList getColorParameterNameList(const QString& path) const;
    QStringList getFontParameterNameList(const QString& path) const;
    QStringList getIntListParameterNameList(const QString& path) const;
    QStringList getStringListParameterNameList(const QString& path) const;
    QStringList getIVector3DParameterNameList(const QString& path) const;
    QStringList getDVector3DParameterNameList(const QString& path) const;
    QStringList getMatrix4x4ParameterNameList(const QString& path) const;
    QStringList getTransformParameterNameList(const QString& path) const;

    // Removes the nested packs the path names ("*" stands for every name of a level).
    void clearSubParameter(const QString& path);
    // Under each pack the path names ("*" allowed), removes the first nested pack of each name
    // that named accepts: what clearSubParameter does for each such name, in one walk.
    void clearSubParameters(const QString& path, const std::function<bool(const QString&)>& named);
    // Adds the offset to the numeric names of the nested packs the path names ("*" allowed).
    void applySubParameterOffset(const QString& path, long long offset);
    // Renames the nested pack at one path so that it sits at the other, where
    // the new name is free at each level.
    void swapSubParameter(const QString& from, const QString& to);

    // Typed access to the key "prefix.name".
    long long getSubParameterInt(const QString& prefix, const QString& name, long long def) const;
    bool getSubParameterBool(const QString& prefix, const QString& name, bool def) const;
    double getSubParameterDouble(const QString& prefix, const QString& name, double def) const;
    void setSubParameter(const QString& prefix, const QString& name, bool value, bool def);
    void setSubParameter(const QString& prefix, const QString& name, long long value, long long def);
    void setSubParameter(const QString& prefix, const QString& name, double value, double def);
    void setSubParameter(const QString& prefix, const QString& name, const QString& value, const QString& def);
    void setSubParameter(const QString& prefix, const QString& name, const char* value, const QString& def);
    void setSubParameter(const QString& prefix, const QString& name, const char* value, const char* def);
    template <class V, class D, EnableIfIntegers<V, D> = 0>
    void setSubParameter(const QString& prefix, const QString& name, V value, D def)
    {
        setSubParameter(prefix, name, static_cast<long long>(value), static_cast<long long>(def));
    }

    // Pulls the values the path names ("*" allowed) into [min, max]; 999999
    // marks a value or component that is not set and is never clamped.
    void clampParameter(const QString& path, double min, double max, double def);
    void clampParameter(const QString& path, long long min, long long max, long long def);
    void clampParameter(const QString& path, const QPoint& min, const QPoint& max, const QPoint& def);
    void clampParameter(const QString& path, const QPointF& min, const QPointF& max, const QPointF& def);
    void clampParameter(const QString& path, const IVector3D& min, const IVector3D& max, const IVector3D& def);
    void clampParameter(const QString& path, const DVector3D& min, const DVector3D& max, const DVector3D& def);
    template <class V, class D, EnableIfIntegers<V, D> = 0>
    void clampParameter(const QString& path, V min, V max, D def)
    {
        clampParameter(path, static_cast<long long>(min), static_cast<long long>(max), static_cast<long long>(def));
    }

protected:
    // Appends this pack's own byte form (CDataPack::saveToByteArray's bytes).
    void writeTables(CByteWriter& out) const;
    // Called after a setParameter of this pack stored (or dropped) the value
    // under the key, as the caller named it; base: nothing.
    virtual void parameterWritten(const QString& key) { Q_UNUSED(key); }

    // One kind's entries: names and values at equal indexes.
    template <class T> struct STable
    {
        QStringList names;
        QVector<T> values;
    };
    // The kinds most packs hold none of, in a block of their own, shared as the tables are.
    struct SRareTables : QSharedData
    {
        STable<QPoint> m_QPoint;
        STable<QPointF> m_QPointF;
        STable<QColor> m_Color;
        STable<QFont> m_Font;
        STable<QVector<long long>> m_IntList;
        STable<IVector3D> m_IVector3D;
        STable<DVector3D> m_DVector3D;
        STable<QStringList> m_StringList;
        STable<DMatrix4x4> m_Matrix4x4;
        STable<CTransform> m_Transform;
        // True when no table holds an entry.
        bool isEmpty() const;
    };
    // The fourteen kinds' tables. Copies of a pack share them until one of the copies writes.
    struct STables : QSharedData
    {
        STable<QString> m_String;
        STable<double> m_Double;
        STable<long long> m_Int;
        STable<bool> m_Bool;
        // Null while none of those kinds has an entry.
        QExplicitlySharedDataPointer<SRareTables> m_pRare;
        // True when no table holds an entry.
        bool isEmpty() const;
    };

    bool m_bTextMode = false;
    bool m_bChanged = true;
    CDataPack* m_pParent = nullptr;
    QStringList m_SubjectNameList;
    QVector<CDataPack> m_SubjectList;
    // A look-up of the first index of each nested name, made for long name lists (null before).
    struct SSubjectIndex;
    mutable std::atomic<SSubjectIndex*> m_pSubjectIndex{nullptr};
    // Null while the pack holds no value.
    QExplicitlySharedDataPointer<STables> m_pTables;

private:
    // The tables, for reading: empty ones while the pack holds no value.
    const STables& tables() const;
    const SRareTables& rareTables() const;
    // The tables, for writing: made at the first value, detached from copies that share them.
    STables& editTables();
    SRareTables& editRareTables();
    // One kind's table, for reading or for writing.
    template <class T> const STable<T>& readTable(STable<T> STables::*table) const;
    template <class T> const STable<T>& readTable(STable<T> SRareTables::*table) const;
    template <class T> STable<T>& writeTable(STable<T> STables::*table);
    template <class T> STable<T>& writeTable(STable<T> SRareTables::*table);
    // Index of the first nested pack of that name, or -1.
    int subjectIndex(const QString& name) const;
    int subjectIndex(const QStringRef& name) const;
    // Reads the byte form into this pack at the given nesting depth.
    bool parse(const QByteArray& array, double version, int depth);
    // Reads what a damaged byte form holds into this pack (loadReadablePart); the keys lost get the prefix.
    void salvage(const QByteArray& array, double version, int depth, const QString& prefix, SDataPackSalvage& report);
    // Writes a value at a key through the nested packs (not in text mode), then tells parameterWritten.
    template <class T, class Tables> void writeValue(STable<T> Tables::*table, const QString& key, const T& value, const T& def);
    // The write itself.
    template <class T, class Tables> void writeEntry(STable<T> Tables::*table, const QString& key, const T& value, const T& def);
    // Reads a value at a key through the nested packs (not in text mode).
    template <class T, class Tables, class Reader>
    T readValue(STable<T> Tables::*table, Reader reader, const QString& key, const T& def) const;
    // Names of one kind at the level a path names.
    template <class T, class Tables> QStringList levelNames(STable<T> Tables::*table, const QString& path) const;
    // Visits the nested packs a path names, "*" standing for every name of a level.
    template <class Action> void walkPath(const QString& path, Action action);
    template <class Action> void walkPath(const QString& path, int from, Action action);
};
