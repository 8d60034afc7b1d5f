#include "core/CByteWriter.h"
#include "core/CDataPack.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class CInspectPack : public CDataPack
{
public:
    const CDataPack& subject(int index) const { return m_SubjectList.at(index); }
    void setTextMode(bool on) { m_bTextMode = on; }
    void setChanged(bool on) { m_bChanged = on; }
};

// A pack holding one entry of every kind and two levels of nesting.
CDataPack fullPack()
{
    CDataPack pack;
    DMatrix4x4 matrix;
    matrix(2, 3) = -4.5;
    CTransform transform;
    transform.setMatrix(matrix);
    pack.setParameter("S", QString("Ab\u00e9"), QString());
    pack.setParameter("D", 1.25, 0.0);
    pack.setParameter("I", 42LL, 0LL);
    pack.setParameter("B", true, false);
    pack.setParameter("P", QPoint(3, -4), QPoint());
    pack.setParameter("F", QPointF(0.5, 2), QPointF());
    pack.setParameter("C", QColor(1, 2, 3), QColor(Qt::black));
    pack.setParameter("Fo", QFont("Sans", 11), QFont());
    pack.setParameter("IL", QVector<long long>{1, 2, 3}, QVector<long long>());
    pack.setParameter("SL", QStringList{"x", "", "y"}, QStringList());
    pack.setParameter("IV", IVector3D(7, 8, 9), IVector3D());
    pack.setParameter("DV", DVector3D(0.1, 0.2, 0.3), DVector3D());
    pack.setParameter("M", matrix, DMatrix4x4());
    pack.setParameter("T", transform, CTransform());
    pack.setParameter("BC.3.IStart", 5LL, 0LL);
    pack.setParameter("BC.3.Name", QString("wall"), QString());
    pack.setParameter("BC.7.Deep.V", 2.0, 0.0);
    return pack;
}

QByteArray counts(int n)
{
    return QByteArray(4 * n, '\0');
}
}

TEST(CDataPackFormat, EmptyPackIsOneHundredZeroBytes)
{
    EXPECT_EQ(CDataPack().saveToByteArray(), QByteArray(100, '\0'));
}

TEST(CDataPackFormat, SingleIntEntryLayout)
{
    CDataPack pack;
    pack.setParameter("A", 5LL, 0LL);
    const QByteArray expected = counts(4) + QByteArray::fromHex("00000001" "00000002" "0041") +
                                QByteArray::fromHex("00000001" "0000000000000005") + counts(19);
    EXPECT_EQ(pack.saveToByteArray().size(), 114);
    EXPECT_EQ(pack.saveToByteArray(), expected);
}

TEST(CDataPackFormat, SingleNestedPackLayout)
{
    CDataPack pack;
    pack.addSubject("X");
    const QByteArray expected = counts(24) + QByteArray::fromHex("00000001" "00000002" "0058") +
                                QByteArray::fromHex("00000064") + QByteArray(100, '\0');
    EXPECT_EQ(pack.saveToByteArray().size(), 210);
    EXPECT_EQ(pack.saveToByteArray(), expected);
}

TEST(CDataPackFormat, StringListComesBeforeIndexTriples)
{
    CDataPack pack;
    pack.setParameter("L", QStringList{"q"}, QStringList());
    pack.setParameter("V", IVector3D(1, 2, 3), IVector3D());
    // Eighteen zero counts for String to IntList, then the StringList table, then IVector3D.
    const QByteArray expected = counts(18) + QByteArray::fromHex("00000001" "00000002" "004C") +
                                QByteArray::fromHex("00000001" "00000001" "00000002" "0071") +
                                QByteArray::fromHex("00000001" "00000002" "0056") +
                                QByteArray::fromHex("0000000000000001" "0000000000000002" "0000000000000003") +
                                counts(4);
    EXPECT_EQ(pack.saveToByteArray(), expected);
}

TEST(CDataPackFormat, SaveLoadSaveIsByteIdentical)
{
    const CDataPack pack = fullPack();
    const QByteArray bytes = pack.saveToByteArray();
    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.7));
    EXPECT_EQ(loaded.saveToByteArray(), bytes);
    EXPECT_TRUE(loaded == pack);
    EXPECT_EQ(loaded.getParameterString("BC.3.Name", ""), QString("wall"));
    EXPECT_EQ(loaded.getParameterDouble("BC.7.Deep.V", 0), 2.0);
    EXPECT_EQ(loaded.getParameterFont("Fo", QFont()), QFont("Sans", 11));
}

TEST(CDataPackFormat, LoadedTransformIsRebuiltFromItsMatrix)
{
    DMatrix4x4 matrix;
    matrix(0, 3) = 2;
    CDataPack pack;
    CTransform t;
    t.setMatrix(matrix);
    pack.setParameter("T", t, CTransform());
    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(pack.saveToByteArray(), 1.0));
    const CTransform read = loaded.getParameterTransform("T", CTransform());
    EXPECT_FALSE(read.m_bIsIdentity);
    EXPECT_EQ(read.m_GLMatrix[12], 2.0);
    EXPECT_EQ(read.m_ShaderMatrix(0, 3), 2.0f);
}

TEST(CDataPackFormat, LoadReplacesTablesAndKeepsOwnFlags)
{
    CInspectPack target;
    CDataPack owner;
    target.setParent(&owner);
    target.setTextMode(true);
    target.setParameter("Old", QString("gone"), QString());
    target.setChanged(false);

    CDataPack source;
    source.setParameter("N.M.V", QString("x"), QString());
    ASSERT_TRUE(target.loadFromByteArray(source.saveToByteArray(), 1.0));
    EXPECT_EQ(target.getParameterString("Old", ""), QString());
    EXPECT_EQ(target.getParent(), &owner);
    EXPECT_TRUE(target.getIsTextMode());
    EXPECT_FALSE(target.getIsChanged());
    const CDataPack& nested = target.subject(0);
    EXPECT_EQ(nested.getParent(), &target);
    EXPECT_TRUE(nested.getIsTextMode());
    // The text mode reaches the first level only.
    EXPECT_FALSE(nested.getDataPack("M").getIsTextMode());
}

TEST(CDataPackFormat, DamagedArraysFailAndLeaveThePackAlone)
{
    const QByteArray full = fullPack().saveToByteArray();
    CDataPack marker;
    marker.setParameter("Keep", 1LL, 0LL);
    const QByteArray before = marker.saveToByteArray();

    QVector<QByteArray> damaged{
        QByteArray(),
        QByteArray::fromHex("FFFFFFFF" "00000000"),
        QByteArray::fromHex("7FFFFFFF" "00000000"),
        QByteArray::fromHex("00000000" "00000000" "00000001" "7FFFFFFF" "00000000"),
        // Names and values of different lengths.
        counts(2) + QByteArray::fromHex("00000001" "00000002" "0041" "00000000") + counts(20),
        // A text of odd byte length.
        QByteArray::fromHex("00000001" "00000003" "004100") + counts(24),
    };
    // A huge count of IVector3D names, which carry no value count of their own.
    damaged.append(counts(20) + QByteArray::fromHex("00100000") + counts(4));
    // A nested pack whose array is null.
    damaged.append(counts(24) + QByteArray::fromHex("00000001" "00000002" "0058" "FFFFFFFF"));
    for (const QByteArray& bytes : damaged) {
        CDataPack pack = marker;
        EXPECT_FALSE(pack.loadFromByteArray(bytes, 1.0)) << bytes.toHex().constData();
        EXPECT_EQ(pack.saveToByteArray(), before);
    }

    // Every cut inside a field fails and leaves the pack as it was; only the
    // fourteen cuts right after a table's values load.
    int loaded = 0;
    for (int length = 1; length < full.size(); ++length) {
        CDataPack pack = marker;
        if (pack.loadFromByteArray(full.left(length), 1.0)) {
            ++loaded;
            EXPECT_EQ(pack.getParameterString("S", ""), QString("Ab\u00e9"));
        } else {
            EXPECT_EQ(pack.saveToByteArray(), before) << length;
        }
    }
    EXPECT_EQ(loaded, 14);
}

TEST(CDataPackFormat, ArrayEndingAtAFieldBoundaryLoads)
{
    CDataPack pack;
    pack.setParameter("A", 5LL, 0LL);
    const QByteArray full = pack.saveToByteArray();
    // Boundaries after fields 1 to 4, after the Int values, and after every later zero count.
    std::set<int> boundaries{4, 8, 12, 16};
    for (int end = 38; end < 114; end += 4)
        boundaries.insert(end);
    for (int length = 1; length < full.size(); ++length) {
        CDataPack target;
        const bool ok = target.loadFromByteArray(full.left(length), 1.0);
        EXPECT_EQ(ok, boundaries.count(length) == 1) << length;
        if (ok && length >= 38) {
            EXPECT_EQ(target.getParameterInt("A", 0), 5);
        }
    }
}

TEST(CDataPackFormat, NestingDeeperThanAnyStoredPackIsRefused)
{
    QByteArray bytes = CDataPack().saveToByteArray();
    auto wrap = [](const QByteArray& inner) {
        CByteWriter out;
        out.stream().writeRawData(counts(24).constData(), 96);
        out << QStringList{"n"} << inner;
        return out.bytes();
    };
    for (int depth = 0; depth < 20; ++depth)
        bytes = wrap(bytes);
    CDataPack pack;
    EXPECT_TRUE(pack.loadFromByteArray(bytes, 1.0));
    for (int depth = 20; depth < 200; ++depth)
        bytes = wrap(bytes);
    EXPECT_FALSE(pack.loadFromByteArray(bytes, 1.0));
}
