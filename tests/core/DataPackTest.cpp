/*
 * Pins down the core behaviour of CDataPack: a tree of typed entries reached by dotted keys, in
 * which a value equal to its default is not stored. The tests write through setParameter or
 * setDataPack and read back by key, by name list or as saved bytes; the bytes are the strictest
 * check, since they depend on order too. Several tests repeat the same reads on nested, copied and
 * loaded packs, which must answer like the pack they came from. Tests share no pack, but inside a
 * test each block builds on the state left by the one before.
 */
#include "core/CDataPack.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Opens the nested packs to the tests.
class CInspectPack : public CDataPack
{
public:
    // Returns the nested pack itself and not a copy, so its address can be compared with
    // getParent(). The index must be in range, and the reference should not be held across a
    // change of the list.
    const CDataPack& subject(int index) const { return m_SubjectList.at(index); }
    int subjectCount() const { return m_SubjectList.size(); }
    // Sets the flag alone and converts no entries, so the tests call it before the first write.
    void setTextMode(bool on) { m_bTextMode = on; }
};
}

TEST(CDataPack, NewPackIsEmptyWithChangedFlag)
{
    const CDataPack pack;
    EXPECT_TRUE(pack.isEmpty());
    EXPECT_EQ(pack.getParent(), nullptr);
    EXPECT_FALSE(pack.getIsTextMode());
    EXPECT_TRUE(pack.getIsChanged());
}

TEST(CDataPack, EmptyNestedPackCountsUntilCleared)
{
    CDataPack pack;
    // addSubject returns the index of the new pack. Even without entries that pack makes its
    // parent non-empty.
    EXPECT_EQ(pack.addSubject("X"), 0);
    EXPECT_FALSE(pack.isEmpty());
    // Indexes outside the list are ignored; with one nested pack, both -1 and 1 miss it.
    pack.clearEmptySubject(-1);
    pack.clearEmptySubject(1);
    EXPECT_EQ(pack.getSubParameterNameList(""), QStringList{"X"});
    pack.clearEmptySubject(0);
    EXPECT_TRUE(pack.isEmpty());

    pack.setParameter("Y.A", 1LL, 0LL);
    // A pack that holds something is left alone, so Y.A must still read 1.
    pack.clearEmptySubject(0);
    EXPECT_EQ(pack.getParameterInt("Y.A", 0), 1);
}

TEST(CDataPack, AddSubjectTwiceGivesTwoPacksAndLookupsFindTheFirst)
{
    CDataPack pack;
    EXPECT_EQ(pack.addSubject("S"), 0);
    EXPECT_EQ(pack.addSubject("S"), 1);
    // The write lands in the first "S". The second stays empty and cannot be reached by name, so
    // the key and getDataPack agree on 7.
    pack.setParameter("S.A", 7LL, 0LL);
    EXPECT_EQ(pack.getSubParameterNameList(""), QStringList({"S", "S"}));
    EXPECT_EQ(pack.getDataPack("S").getParameterInt("A", 0), 7);
    EXPECT_EQ(pack.getParameterInt("S.A", 0), 7);
}

TEST(CDataPack, EqualityFollowsBytesNotFlags)
{
    CDataPack ab, ba;
    ab.setParameter("A", 1LL, 0LL);
    ab.setParameter("B", 2LL, 0LL);
    ba.setParameter("B", 2LL, 0LL);
    ba.setParameter("A", 1LL, 0LL);
    // Both packs hold the same entries, but written in another order they save to different bytes
    // and so are unequal.
    EXPECT_FALSE(ab == ba);
    EXPECT_TRUE(ab == CDataPack(ab));

    CInspectPack text;
    // The text mode flag does not take part in the comparison: both packs hold the same text under
    // "S".
    text.setTextMode(true);
    text.setParameter("S", QString("x"), QString());
    CDataPack plain;
    plain.setParameter("S", QString("x"), QString());
    EXPECT_TRUE(text == plain);
}

TEST(CDataPack, AssignmentCopiesNestedPacksAndReparentsThem)
{
    CInspectPack a;
    CDataPack owner;
    a.setParent(&owner);
    a.setParameter("N.M.V", 1.5, 0.0);
    CInspectPack b;
    b = a;
    // Assignment copies the parent link of the pack itself, so b points to owner as a does. The
    // nested packs must point to b instead, or walking up from them would lead into a's tree.
    EXPECT_EQ(b.getParent(), &owner);
    EXPECT_EQ(b.subject(0).getParent(), &b);
    EXPECT_EQ(a.subject(0).getParent(), &a);
    // A write two levels down must not reach a, which shows that the nested packs are separate as
    // well.
    b.setParameter("N.M.V", 2.5, 0.0);
    EXPECT_EQ(a.getParameterDouble("N.M.V", 0), 1.5);
    EXPECT_EQ(b.getParameterDouble("N.M.V", 0), 2.5);

    // Assigning a pack its own nested pack's copy and storing a pack into itself are safe.
    CInspectPack self;
    self.setParameter("P.Q", 3LL, 0LL);
    // The pack passed in is also the one being changed, so its content has to be settled before
    // "Copy" is added. The copy then holds P.Q, and Copy.P.Q reads 3.
    self.setDataPack("Copy", self);
    EXPECT_EQ(self.getParameterInt("Copy.P.Q", 0), 3);
    EXPECT_EQ(self.getSubParameterNameList(""), QStringList({"P", "Copy"}));
}

TEST(CDataPack, GetAndSetDataPackWalkPaths)
{
    CDataPack pack;
    // A path that leads nowhere yields an empty pack, so callers need no check for a missing one.
    EXPECT_TRUE(pack.getDataPack("Missing.X").isEmpty());

    CDataPack leaf;
    leaf.setParameter("V", QString("v"), QString());
    CInspectPack target;
    // The missing pack "A" is created on the way to "B".
    target.setDataPack("A.B", leaf);
    EXPECT_EQ(target.getSubParameterNameList(""), QStringList{"A"});
    EXPECT_EQ(target.getSubParameterNameList("A"), QStringList{"B"});
    EXPECT_EQ(target.getParameterString("A.B.V", ""), QString("v"));
    const CDataPack b = target.getDataPack("A.B");
    EXPECT_EQ(b.getParameterString("V", ""), QString("v"));
    // A copy keeps the parent link of what it was copied from: the pack "A".
    EXPECT_EQ(b.getParent(), &static_cast<const CInspectPack&>(target).subject(0));

    // Storing an empty pack leaves an empty nested pack in place.
    target.setDataPack("E", CDataPack());
    EXPECT_EQ(target.getSubParameterNameList(""), QStringList({"A", "E"}));
}

TEST(CDataPack, ListConversions)
{
    const CDataPack pack;
    const QVector<IVector3D> triples{IVector3D(1, 2, 3), IVector3D(4, 5, 6)};
    const QVector<long long> flat{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(pack.toIntList(triples), flat);
    EXPECT_EQ(pack.toIVector3DList(flat), triples);
    // Numbers are taken three at a time, and a tail too short for a triple is dropped, here the 4.
    EXPECT_EQ(pack.toIVector3DList({1, 2, 3, 4}), QVector<IVector3D>{IVector3D(1, 2, 3)});
    const QVector<DVector3D> vectors{DVector3D(1, 2, 3), DVector3D(0.5, 0, -1)};
    const QVector<double> reals{1, 2, 3, 0.5, 0, -1};
    EXPECT_EQ(pack.toDoubleList(vectors), reals);
    EXPECT_EQ(pack.toDVector3DList(reals), vectors);
}

TEST(CDataPack, WriterStoresOnlyValuesThatDifferFromTheDefault)
{
    CDataPack pack;
    // Writing a default leaves no trace: neither the entry nor the pack "Flow" that the key names.
    pack.setParameter("Flow.Mach", 0.0, 0.0);
    EXPECT_TRUE(pack.isEmpty());
    // The flag starts true in a new pack, so false here shows that a write which stores nothing
    // lowers it.
    pack.setParameter("Solo", 0LL, 0LL);
    EXPECT_FALSE(pack.getIsChanged());

    pack.setParameter("A.B.C", 5LL, 0LL);
    pack.setParameter("A.Other", true, false);
    // Removal works upwards: C goes, then B because it is empty, while A stays for the sake of
    // Other. Setting Other back to false then removes A too.
    pack.setParameter("A.B.C", 0LL, 0LL);
    EXPECT_EQ(pack.getSubParameterNameList("A"), QStringList());
    pack.setParameter("A.Other", false, false);
    EXPECT_TRUE(pack.isEmpty());
}

TEST(CDataPack, ChangedFlagDescribesTheLastLeafWrite)
{
    CInspectPack pack;
    pack.setParameter("X", 1LL, 0LL);
    pack.setParameter("Y", 2LL, 0LL);
    EXPECT_TRUE(pack.getIsChanged());
    // The flag is set afresh by each write to this pack and does not add up: repeating the stored
    // value lowers it, although earlier writes did change the pack.
    pack.setParameter("X", 1LL, 0LL);
    EXPECT_FALSE(pack.getIsChanged());
    // A new value replaces the old one in place, so X stays ahead of Y in the list.
    pack.setParameter("X", 3LL, 0LL);
    EXPECT_TRUE(pack.getIsChanged());
    EXPECT_EQ(pack.getIntParameterNameList(""), QStringList({"X", "Y"}));
    // Going back to the default removes the entry, and that counts as a change.
    pack.setParameter("X", 0LL, 0LL);
    EXPECT_TRUE(pack.getIsChanged());
    EXPECT_EQ(pack.getIntParameterNameList(""), QStringList({"Y"}));

    // A nested write sets the flag of the innermost pack only.
    pack.setParameter("Y", 2LL, 0LL);
    // The repeated write of Y has just lowered the outer flag. Without it, the true left by
    // removing X would make the next check fail.
    pack.setParameter("N.V", 4LL, 0LL);
    EXPECT_FALSE(pack.getIsChanged());
    EXPECT_TRUE(pack.subject(0).getIsChanged());
}

TEST(CDataPack, KindsAreSeparateNameSpaces)
{
    CDataPack pack;
    // An entry is found by kind and name together, so the integer, the text and the nested pack
    // called "K" live side by side.
    pack.setParameter("K", 4LL, 0LL);
    pack.setParameter("K", QString("text"), QString());
    pack.setParameter("K.Inner", 1.0, 0.0);
    EXPECT_EQ(pack.getParameterInt("K", 0), 4);
    EXPECT_EQ(pack.getParameterString("K", ""), QString("text"));
    // No bool "K" exists. Reading with both defaults shows that the answer is the default and not
    // a conversion of the integer 4.
    EXPECT_TRUE(pack.getParameterBool("K", true));
    EXPECT_FALSE(pack.getParameterBool("K", false));
    EXPECT_EQ(pack.getParameterDouble("K.Inner", 0), 1.0);
    EXPECT_EQ(pack.getParameterDouble("k", -1), -1.0);
}

TEST(CDataPack, KeyGrammarEdgeCases)
{
    CDataPack pack;
    // A key splits at its first dot unless nothing follows it. "Name." is therefore an entry with
    // the dot in its name, ".Lead" is Lead in a pack with an empty name, and "A..B" goes through
    // pack "A" and then the unnamed pack to B.
    pack.setParameter("Name.", 1LL, 0LL);
    pack.setParameter(".Lead", 2LL, 0LL);
    pack.setParameter("A..B", 3LL, 0LL);
    pack.setParameter("", 4LL, 0LL);
    EXPECT_EQ(pack.getIntParameterNameList(""), QStringList({"Name.", ""}));
    EXPECT_EQ(pack.getSubParameterNameList(""), QStringList({"", "A"}));
    // B lies one level deeper, in the unnamed pack inside "A", so "A" has no integers of its own.
    EXPECT_EQ(pack.getIntParameterNameList("A."), QStringList());
    EXPECT_EQ(pack.getParameterInt(".Lead", 0), 2);
    EXPECT_EQ(pack.getParameterInt("A..B", 0), 3);
    EXPECT_EQ(pack.getDataPack("A").getParameterInt(".B", 0), 3);
    EXPECT_EQ(pack.getParameterInt("", 0), 4);
}

TEST(CDataPack, KeysReachValuesThroughNestedPacksOfEitherMode)
{
    // A nested pack in text mode reads its part of the key as its own, in text.
    CInspectPack text;
    text.setTextMode(true);
    // The number is stored as text, yet an integer read through "T.N" must give 7 and a text read
    // "7".
    text.setParameter("N", QString("7"), QString());
    text.setParameter("R", QString("2.5"), QString());
    // Below it, values are read as the text pack reads them: as texts.
    CDataPack inner;
    inner.setParameter("V", QString("9"), QString());
    text.setDataPack("M", inner);
    CDataPack pack;
    pack.setDataPack("T", text);
    pack.setParameter("A.B.C", 3LL, 0LL);
    // The trailing dot belongs to the name, so this is an entry "B." in pack "A", beside the
    // nested pack "B". The case "A.B." below finds 4, while "A.B" names a pack and no entry, and
    // reads -1.
    pack.setParameter("A.B.", 4LL, 0LL);
    struct SCase
    {
        const char* key;
        long long value;
    };
    for (const SCase& c : {SCase{"T.N", 7}, SCase{"T.M.V", 9}, SCase{"A.B.C", 3}, SCase{"A.B.", 4}, SCase{"A.B", -1},
                           SCase{"A.C", -1}, SCase{"T.X", -1}, SCase{"X.B.C", -1}, SCase{"A..C", -1}})
        EXPECT_EQ(pack.getParameterInt(c.key, -1), c.value) << c.key;
    EXPECT_EQ(pack.getParameterDouble("T.R", 0), 2.5);
    EXPECT_EQ(pack.getParameterString("T.N", QString()), QString("7"));

    // A clamp through "*" reaches every nested pack at the same last part, and nothing beside it.
    for (const char* id : {"1", "2", "3"})
        pack.setParameter(QString("B.%1.E").arg(id), QString(id).toLongLong() * 10, 0LL);
    // A neighbour above the upper bound, to show that the clamp keeps to E.
    pack.setParameter("B.2.F", 50LL, 0LL);
    // The stored values are 10, 20 and 30, so an upper bound of 15 leaves the first and lowers the
    // other two.
    pack.clampParameter("B.*.E", 0LL, 15LL, 0LL);
    EXPECT_EQ(pack.getParameterInt("B.1.E", -1), 10);
    EXPECT_EQ(pack.getParameterInt("B.2.E", -1), 15);
    EXPECT_EQ(pack.getParameterInt("B.3.E", -1), 15);
    EXPECT_EQ(pack.getParameterInt("B.2.F", -1), 50);
}

TEST(CDataPack, NestedKeysReadWholeNamesAtEveryLevel)
{
    // Names that begin alike at each level: a look-up takes only the whole name.
    struct SEntry
    {
        const char* group;
        qint64 id;
        const char* name;
        long long value;
    };
    // Each part has a rival that begins alike: B, BC and BCS; 1 and 10; F, Face and FaceIndex. Ids
    // are compared as text, so -2 and 4611686018427387904 are ordinary names and "01" is not "1".
    // No stored value is -1, which leaves -1 free to mean not found in the checks of missing keys.
    const SEntry entries[] = {{"BC", 1, "Face", 1},  {"BC", 10, "Face", 10},     {"B", 1, "Face", 100},
                              {"BC", 1, "F", 3},     {"BC", 1, "FaceIndex", 2}, {"Zone", -2, "Id", -5},
                              {"BCS", 1, "Face", 7}, {"BC", 4611686018427387904LL, "Face", 8}};
    CDataPack pack;
    for (const SEntry& entry : entries)
        pack.setParameter(QString("%1.%2.%3").arg(entry.group).arg(entry.id).arg(entry.name), entry.value, 0LL);
    // Reads start after the last write, so an entry disturbed by a later one would show up.
    for (const SEntry& entry : entries) {
        const QString key = QString("%1.%2.%3").arg(entry.group).arg(entry.id).arg(entry.name);
        EXPECT_EQ(pack.getParameterInt(key, 0), entry.value) << qPrintable(key);
    }
    // Parts of names, names of no pack, a key past an entry, and an entry named where packs are.
    for (const char* missing : {"BC.1.Fac", "BC.1.FaceI", "BC.2.Face", "B.10.Face", "BC.01.Face", "BC.1.Face.X",
                                "BC.1", "BC", "C.1.Face", "Zone.-2.I"})
        EXPECT_EQ(pack.getParameterInt(missing, -1), -1) << missing;
    // Every kind reads through the same walk; a kind not written there reads its default.
    pack.setParameter("BC.1.Start", IVector3D(1, 2, 3), IVector3D());
    pack.setParameter("BC.1.Name", QString("wall"), QString());
    EXPECT_EQ(pack.getParameterIVector3D("BC.1.Start", IVector3D()), IVector3D(1, 2, 3));
    EXPECT_EQ(pack.getParameterString("BC.1.Name", "?"), QString("wall"));
    // Face exists here as an integer, and a text read must not pick it up.
    EXPECT_EQ(pack.getParameterString("BC.1.Face", "?"), QString("?"));
}

TEST(CDataPack, NamesMetBeforeReadBackAsEachPackWroteThem)
{
    // Names alike in length and in their first characters, one past the length of names kept, one
    // beyond Latin-1, and nested packs of such names; each pack loaded twice (names met before).
    const QString longName(65, QLatin1Char('N'));
    // The second list starts with the first list's names in swapped order, so a name remembered
    // from one pack must not bring along its old position or neighbour. In the last list the first
    // two names become entries inside a nested pack "B".
    const QVector<QStringList> names{{"Ab", "Ac", "A"}, {"Ac", "Ab", "\u00c5b"}, {longName, "Ab"}, {"B.Ab", "B.Ac", "Ab"}};
    for (const QStringList& list : names) {
        CDataPack pack;
        for (int n = 0; n < list.size(); ++n) {
            // Counting from n + 1 keeps the first value off the default 0, which would not be
            // stored. The text written next under the same name checks that the two kinds stay
            // apart after loading.
            pack.setParameter(list.at(n), qint64(n + 1), qint64(0));
            pack.setParameter(list.at(n), QString("t%1").arg(n), QString());
        }
        const QByteArray bytes = pack.saveToByteArray();
        for (int round = 0; round < 2; ++round) {
            CDataPack loaded;
            ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.0));
            // Saving a loaded pack must reproduce the same bytes, so names and order have to
            // survive exactly.
            EXPECT_EQ(loaded.saveToByteArray(), bytes);
            for (int n = 0; n < list.size(); ++n) {
                EXPECT_EQ(loaded.getParameterInt(list.at(n), 0), n + 1) << qPrintable(list.at(n));
                EXPECT_EQ(loaded.getParameterString(list.at(n), QString()), QString("t%1").arg(n));
            }
        }
    }
}

TEST(CDataPack, RealsAndPointsUseTheirOwnEquality)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CDataPack pack;
    // NaN is not equal to itself, so it is stored even when the default is NaN, and writing it
    // again counts as a change.
    pack.setParameter("N", nan, nan);
    EXPECT_EQ(pack.getDoubleParameterNameList(""), QStringList{"N"});
    pack.setParameter("N", nan, 0.0);
    EXPECT_TRUE(pack.getIsChanged());
    // Negative zero compares equal to zero, so nothing is stored.
    pack.setParameter("Z", -0.0, 0.0);
    EXPECT_EQ(pack.getDoubleParameterNameList(""), QStringList{"N"});

    // Points compare with a tolerance, unlike plain reals. 1e-13 against 0 counts as equal, and so
    // does a gap of 1e-7 at 1000000, which is 1e-13 of the value; 1e-11 against 0 is too far off
    // and is stored.
    pack.setParameter("P", QPointF(1e-13, 0), QPointF(0, 0));
    pack.setParameter("Q", QPointF(1000000.0000001, 5), QPointF(1000000, 5));
    pack.setParameter("R", QPointF(1e-11, 0), QPointF(0, 0));
    EXPECT_EQ(pack.getQPointFParameterNameList(""), QStringList{"R"});
}

TEST(CDataPack, EveryKindReadsBackWhatWasWritten)
{
    CDataPack pack;
    QFont font("Serif", 13);
    DMatrix4x4 matrix;
    matrix(0, 3) = 7;
    CTransform transform;
    transform.setMatrix(matrix);
    pack.setParameter("S", "text", QString());
    pack.setParameter("D", 0.25, 0.0);
    // The value does not fit in 32 bits, so a narrowing on the way would show.
    pack.setParameter("I", -9000000000LL, 0LL);
    pack.setParameter("B", true, false);
    pack.setParameter("P", QPoint(-1, 2), QPoint());
    pack.setParameter("F", QPointF(0.5, 1.5), QPointF());
    pack.setParameter("C", QColor(10, 20, 30, 40), QColor(Qt::black));
    pack.setParameter("Fo", font, QFont());
    pack.setParameter("IL", QVector<long long>{1, -2}, QVector<long long>());
    pack.setParameter("IV", IVector3D(1, 2, 3), IVector3D());
    pack.setParameter("DV", DVector3D(0.1, 0.2, 0.3), DVector3D());
    // An item with a comma inside must come back as one item, so a list cannot simply be joined
    // and split at commas.
    pack.setParameter("SL", QStringList{"a", "b,c"}, QStringList());
    pack.setParameter("M", matrix, DMatrix4x4());
    pack.setParameter("T", transform, CTransform());
    pack.setParameter("TL", QVector<IVector3D>{IVector3D(1, 2, 3), IVector3D(4, 5, 6)}, QVector<IVector3D>());
    pack.setParameter("Int", 5, 0);

    EXPECT_EQ(pack.getParameterString("S", ""), QString("text"));
    EXPECT_EQ(pack.getParameterDouble("D", 0), 0.25);
    EXPECT_EQ(pack.getParameterInt("I", 0), -9000000000LL);
    EXPECT_TRUE(pack.getParameterBool("B", false));
    EXPECT_EQ(pack.getParameterQPoint("P", QPoint()), QPoint(-1, 2));
    EXPECT_EQ(pack.getParameterQPointF("F", QPointF()), QPointF(0.5, 1.5));
    EXPECT_EQ(pack.getParameterColor("C", QColor()), QColor(10, 20, 30, 40));
    EXPECT_EQ(pack.getParameterFont("Fo", QFont()), font);
    EXPECT_EQ(pack.getParameterIntList("IL", {}), QVector<long long>({1, -2}));
    EXPECT_EQ(pack.getParameterIVector3D("IV", IVector3D()), IVector3D(1, 2, 3));
    EXPECT_EQ(pack.getParameterDVector3D("DV", DVector3D()), DVector3D(0.1, 0.2, 0.3));
    EXPECT_EQ(pack.getParameterStringList("SL", {}), QStringList({"a", "b,c"}));
    EXPECT_EQ(pack.getParameterMatrix4x4("M", DMatrix4x4()), matrix);
    const CTransform read = pack.getParameterTransform("T", CTransform());
    EXPECT_EQ(read.m_Matrix, matrix);
    EXPECT_FALSE(read.m_bIsIdentity);
    EXPECT_EQ(pack.getParameterIVector3DList("TL", {}),
              QVector<IVector3D>({IVector3D(1, 2, 3), IVector3D(4, 5, 6)}));
    // A list of triples can also be read as a flat list of integers, three for each triple in
    // order.
    EXPECT_EQ(pack.getParameterIntList("TL", {}), QVector<long long>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pack.getParameterInt("Int", 0), 5);
}

TEST(CDataPack, NullTextAndTransformsOutsideTheMatrix)
{
    CDataPack pack;
    // A null character pointer is taken as an empty text, which equals the default "" and is not
    // stored.
    pack.setParameter("S", static_cast<const char*>(nullptr), QString(""));
    EXPECT_TRUE(pack.isEmpty());

    // Only the matrix of a transform counts.
    CTransform odd;
    odd.m_bIsIdentity = false;
    odd.m_GLMatrix[0] = 5;
    pack.setParameter("T", odd, CTransform());
    EXPECT_TRUE(pack.isEmpty());

    // A stored transform takes a new matrix in place with fresh copies.
    DMatrix4x4 m;
    m(1, 3) = 2;
    CTransform first;
    first.setMatrix(m);
    pack.setParameter("T", first, CTransform());
    m(1, 3) = 3;
    CTransform second;
    // The matrix is set directly, without setMatrix, so the other members of second do not match
    // it. The values read back must therefore have been worked out from the matrix.
    second.m_Matrix = m;
    pack.setParameter("T", second, CTransform());
    const CTransform read = pack.getParameterTransform("T", CTransform());
    // m_GLMatrix is laid out column by column, so row 1 of column 3 is at 3 * 4 + 1 = 13.
    EXPECT_EQ(read.m_GLMatrix[13], 3.0);
    EXPECT_FALSE(read.m_bIsIdentity);
}

TEST(CDataPack, LongNestedListsFindTheirPacksAfterEveryKindOfChange)
{
    // Forty nested packs "0" ... "39" under "L", each holding its own number.
    CDataPack pack;
    // The pack is captured by reference, so each call reads its present state. The numbers run
    // from 0 and the default is -1, so -1 means that no such pack was found.
    auto number = [&pack](const QString& name) { return pack.getParameterInt(QString("L.%1.N").arg(name), -1); };
    for (int n = 0; n < 40; ++n)
        pack.setParameter(QString("L.%1.N").arg(n), qint64(n), qint64(-1));
    for (int n = 0; n < 40; ++n)
        EXPECT_EQ(number(QString::number(n)), n);
    EXPECT_EQ(number("40"), -1);

    // Removal moves the later packs down.
    pack.clearSubParameter("L.5");
    // Packs 6 to 39 now sit one place lower, so a position remembered from the reads above would
    // give a neighbour's number.
    EXPECT_EQ(number("5"), -1);
    EXPECT_EQ(number("6"), 6);
    EXPECT_EQ(number("39"), 39);
    // A rename, a swap of two packs' places, and an offset of every name.
    pack.swapSubParameter("L.7", "L.70");
    EXPECT_EQ(number("7"), -1);
    EXPECT_EQ(number("70"), 7);
    // Two packs trade places with their contents, so look-ups by name give the same numbers and
    // just the order changes.
    pack.swapSubParameterOrder("L", 0, 1, false);
    EXPECT_EQ(number("0"), 0);
    EXPECT_EQ(number("1"), 1);
    EXPECT_EQ(pack.getSubParameterNameList("L").mid(0, 2), QStringList({"1", "0"}));
    // This time the contents move and the names stay, so "1" holds 0 and "0" holds 1.
    pack.swapSubParameterOrder("L", 0, 1, true);
    EXPECT_EQ(number("1"), 0);
    EXPECT_EQ(number("0"), 1);
    // The offset adds to the present names: "1" with number 0 becomes "101", and "70", which was
    // "7", becomes "170". That is why no "107" exists later on.
    pack.applySubParameterOffset("L.*", 100);
    EXPECT_EQ(number("1"), -1);
    EXPECT_EQ(number("101"), 0);
    EXPECT_EQ(number("170"), 7);
    EXPECT_EQ(number("139"), 39);

    // Copies and loaded bytes look up as the original does; a copy changed later leaves the original.
    CDataPack copy = pack;
    // The name is removed from the copy and must still be found in pack, so the two may not share
    // what look-ups rely on.
    copy.clearSubParameter("L.139");
    EXPECT_EQ(copy.getParameterInt("L.139.N", -1), -1);
    EXPECT_EQ(number("139"), 39);
    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(pack.saveToByteArray(), 1.0));
    EXPECT_EQ(loaded.getParameterInt("L.170.N", -1), 7);
    EXPECT_EQ(loaded.getParameterInt("L.107.N", -1), -1);

    // A second pack of a name already listed: look-ups still find the first.
    CDataPack list = pack.getDataPack("L");
    EXPECT_EQ(list.getParameterInt("120.N", -1), 20);
    // This adds a second, empty "120". Had the look-up moved to it, the read would give -1 instead
    // of 20.
    list.addSubject("120");
    list.addSubject("200");
    EXPECT_EQ(list.getParameterInt("120.N", -1), 20);
    EXPECT_EQ(list.getSubParameterNameList("").count("120"), 2);
    // The write has to find the pack just added at the end of a long list and put the entry there.
    list.setParameter("200.N", qint64(5), qint64(-1));
    EXPECT_EQ(list.getParameterInt("200.N", -1), 5);
}

TEST(CDataPack, ACopyChangedInAnyWayLeavesThePackItCameFrom)
{
    CDataPack source;
    source.setParameter("S", "text", QString());
    source.setParameter("I", 4LL, 0LL);
    source.setParameter("D", 0.5, 0.0);
    source.setParameter("C", QColor(1, 2, 3), QColor(Qt::black));
    source.setParameter("N.V", 7LL, 0LL);
    // The same content is tested in two forms, one built by writes and one read from bytes, since
    // copies of either must be independent.
    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(source.saveToByteArray(), 1.0));
    CDataPack damaged;
    damaged.setParameter("I", 9LL, 0LL);
    damaged.setParameter("S", "other", QString());
    // At most the first 30 saved bytes are kept, as damaged input for the salvage case.
    const QByteArray cut = damaged.saveToByteArray().left(30);

    // The change is held as a function so that exactly the same step can be run on several packs;
    // the name marks the failing case in the output.
    struct SCase
    {
        const char* name;
        std::function<void(CDataPack&)> change;
    };
    const QVector<SCase> cases = {
        {"new entry", [](CDataPack& p) { p.setParameter("B", true, false); }},
        {"new value", [](CDataPack& p) { p.setParameter("I", 5LL, 0LL); }},
        {"back to the default", [](CDataPack& p) { p.setParameter("S", QString(), QString()); }},
        {"same value", [](CDataPack& p) { p.setParameter("D", 0.5, 0.0); }},
        {"nested value", [](CDataPack& p) { p.setParameter("N.V", 8LL, 0LL); }},
        {"clamped", [](CDataPack& p) { p.clampParameter("I", 0LL, 2LL, 0LL); }},
        {"other bytes", [](CDataPack& p) { ASSERT_TRUE(p.loadFromByteArray(CDataPack().saveToByteArray(), 1.0)); }},
        {"salvaged", [&cut](CDataPack& p) { p.loadReadablePart(cut, 1.0); }},
    };
    for (const CDataPack* from : {&source, &loaded}) {
        const QByteArray before = from->saveToByteArray();
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            // What the change makes of a pack of its own.
            CDataPack own;
            // This pack is loaded from bytes and not copied, so it shares nothing with the source.
            // What the change makes of it is the result expected of the copies.
            ASSERT_TRUE(own.loadFromByteArray(before, 1.0));
            c.change(own);
            CDataPack copy(*from);
            CDataPack assigned;
            // Assignment to an existing pack is tried beside copy construction, as the two run
            // different code.
            assigned = *from;
            c.change(copy);
            c.change(assigned);
            // Checked after both copies have changed, so a write through either into the source is
            // caught here.
            EXPECT_EQ(from->saveToByteArray(), before);
            EXPECT_EQ(copy.saveToByteArray(), own.saveToByteArray());
            EXPECT_EQ(assigned.saveToByteArray(), own.saveToByteArray());
        }
    }
    // The copies are gone by now, so this read also shows that the colour did not depend on, or
    // end with, any of them.
    EXPECT_EQ(loaded.getParameterColor("C", QColor()), QColor(1, 2, 3));
}
