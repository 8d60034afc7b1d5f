/*
 * Pins down how CDataPack handles nested packs as ordered, named lists and how clampParameter
 * pulls stored values into a range. The tests build a pack through dotted keys, change it by path,
 * and read names or values back, so a wrong order fails as surely as a wrong value. No pack is
 * shared between tests, but within a test the later checks depend on the state left by earlier
 * calls, so steps cannot be moved freely.
 */
#include "core/CDataPack.h"

#include <gtest/gtest.h>

namespace
{
// The stored flag is true against a default of false, because a value equal to its default would
// not be kept and no nested pack would remain. The order of ids becomes the order of the packs,
// which callers compare. Prefix "L" with id "3" gives the key "L.3.Data".
void addIds(CDataPack& pack, const QString& prefix, const QStringList& ids)
{
    for (const QString& id : ids)
        pack.setParameter(QString("%1.%2.Data").arg(prefix, id), true, false);
}
}

TEST(CDataPackLists, NamesAndIdsOfALevel)
{
    CDataPack pack;
    addIds(pack, "L", {"3", "1", "x", "12", "12345678901"});
    EXPECT_EQ(pack.getSubParameterNameList("L"), QStringList({"3", "1", "x", "12", "12345678901"}));
    // The id list keeps the order of the names but drops those that give no id: "x" is not a
    // number, and 12345678901 is above the 32-bit limit of 2147483647.
    EXPECT_EQ(pack.getSubParameterIdList("L"), QVector<long long>({3, 1, 12}));
    EXPECT_EQ(pack.getSubParameterIdList("L."), QVector<long long>({3, 1, 12}));
    // An empty path means the top level, and an unknown path gives an empty list, not an error.
    EXPECT_EQ(pack.getSubParameterNameList(""), QStringList{"L"});
    EXPECT_EQ(pack.getSubParameterNameList("None"), QStringList());
    EXPECT_EQ(pack.getBoolParameterNameList("L.3"), QStringList{"Data"});
}

TEST(CDataPackLists, ClearRemovesOnlyWhatThePathNames)
{
    CDataPack pack;
    addIds(pack, "Envelope.1.SubjectIdList", {"4", "5"});
    addIds(pack, "Envelope.2.SubjectIdList", {"6"});
    addIds(pack, "BC", {"1", "2", "3"});
    pack.clearSubParameter("BC.2");
    EXPECT_EQ(pack.getSubParameterNameList("BC"), QStringList({"1", "3"}));

    // Each "*" stands for one level. The lists lose their packs "4", "5" and "6", yet
    // SubjectIdList itself stays as an empty pack; clearing does not prune parents, unlike writing
    // a value back to its default.
    pack.clearSubParameter("Envelope.*.SubjectIdList.*");
    EXPECT_EQ(pack.getSubParameterNameList("Envelope"), QStringList({"1", "2"}));
    EXPECT_EQ(pack.getSubParameterNameList("Envelope.1.SubjectIdList"), QStringList());
    EXPECT_EQ(pack.getSubParameterNameList("Envelope.1"), QStringList{"SubjectIdList"});

    pack.clearSubParameter("Nothing.1");
    // With "*" the packs inside go and "BC" stays behind empty; without it, as for "Envelope", the
    // named pack goes too. The empty "BC" still counts as content, so isEmpty is false below.
    pack.clearSubParameter("BC.*");
    pack.clearSubParameter("Envelope");
    EXPECT_EQ(pack.getSubParameterNameList(""), QStringList{"BC"});
    EXPECT_FALSE(pack.isEmpty());
}

TEST(CDataPackLists, OffsetRenamesNumericNames)
{
    CDataPack pack;
    addIds(pack, "Subject.1", {"3", "7", "abc"});
    addIds(pack, "Subject.2", {"1"});
    // Names that are not numbers are passed over: "3" and "7" become "103" and "107", while "abc"
    // keeps its name and place.
    pack.applySubParameterOffset("Subject.*.*", 100);
    EXPECT_EQ(pack.getSubParameterNameList("Subject.1"), QStringList({"103", "107", "abc"}));
    EXPECT_EQ(pack.getSubParameterNameList("Subject.2"), QStringList{"101"});
    EXPECT_EQ(pack.getSubParameterNameList("Subject"), QStringList({"1", "2"}));

    // A path without "*" shifts one pack alone, and the result may be negative: 103 - 106 = -3.
    pack.applySubParameterOffset("Subject.1.103", -106);
    EXPECT_EQ(pack.getSubParameterNameList("Subject.1"), QStringList({"-3", "107", "abc"}));
}

TEST(CDataPackLists, OffsetOntoIdsNotYetRenamedMovesEveryPackOnce)
{
    CDataPack pack;
    pack.setParameter("Z.1.Data", QString("one"), QString());
    pack.setParameter("Z.2.Data", QString("two"), QString());
    // The new name of the first pack, "2", is still held by the second. Renaming by fresh look-ups
    // could shift the first pack twice, so the values are checked along with the names: "one" must
    // end at 2 and "two" at 3.
    pack.applySubParameterOffset("Z.*", 1);
    EXPECT_EQ(pack.getSubParameterNameList("Z"), QStringList({"2", "3"}));
    EXPECT_EQ(pack.getParameterString("Z.2.Data", ""), QString("one"));
    EXPECT_EQ(pack.getParameterString("Z.3.Data", ""), QString("two"));
}

TEST(CDataPackLists, SwapRenamesOnlyOntoFreeNames)
{
    CDataPack pack;
    pack.setParameter("Zone.0.Id", 10LL, -1LL);
    pack.setParameter("Zone.1.Id", 11LL, -1LL);
    // "Zone.1" is taken and "Zone.1.X" lies under another parent, so neither call may change the
    // list.
    pack.swapSubParameter("Zone.0", "Zone.1");
    pack.swapSubParameter("Zone.0", "Zone.1.X");
    EXPECT_EQ(pack.getSubParameterNameList("Zone"), QStringList({"0", "1"}));

    // Exchange through a free name.
    pack.swapSubParameter("Zone.0", "Zone.2");
    // The order of the three renames matters, as each needs a free target: 0 to 2 frees "0", 1 to
    // 0 frees "1", and 2 to 1 ends the exchange. Packs keep their positions, hence the list "1",
    // "0" at the end.
    pack.swapSubParameter("Zone.1", "Zone.0");
    pack.swapSubParameter("Zone.2", "Zone.1");
    EXPECT_EQ(pack.getParameterInt("Zone.0.Id", -1), 11);
    EXPECT_EQ(pack.getParameterInt("Zone.1.Id", -1), 10);
    EXPECT_EQ(pack.getSubParameterNameList("Zone"), QStringList({"1", "0"}));
}

TEST(CDataPackLists, SwapOrderExchangesPacksOrContents)
{
    CDataPack pack;
    pack.setParameter("R.a.V", 1LL, 0LL);
    pack.setParameter("R.b.V", 2LL, 0LL);
    // Saved bytes cover order as well as values, so one comparison shows that equal, too large and
    // negative indexes all leave the pack as it was.
    const QByteArray before = pack.saveToByteArray();
    pack.swapSubParameterOrder("R", 0, 0, false);
    pack.swapSubParameterOrder("R", 0, 2, false);
    pack.swapSubParameterOrder("R", -1, 1, false);
    EXPECT_EQ(pack.saveToByteArray(), before);

    CDataPack moved = pack;
    // With false the whole packs trade places, so R.a.V still reads 1 although "b" now comes
    // first.
    moved.swapSubParameterOrder("R", 0, 1, false);
    EXPECT_EQ(moved.getSubParameterNameList("R"), QStringList({"b", "a"}));
    EXPECT_EQ(moved.getParameterInt("R.a.V", 0), 1);

    CDataPack relabelled = pack;
    // With true the names stay put and the contents move: "a" now reads 2 and "b" reads 1.
    relabelled.swapSubParameterOrder("R.", 0, 1, true);
    EXPECT_EQ(relabelled.getSubParameterNameList("R"), QStringList({"a", "b"}));
    EXPECT_EQ(relabelled.getParameterInt("R.a.V", 0), 2);
    EXPECT_EQ(relabelled.getParameterInt("R.b.V", 0), 1);
}

TEST(CDataPackLists, PrefixAndNameAccessors)
{
    CDataPack pack;
    pack.setSubParameter("1D", "SurfaceCut", 4, 0);
    // Here "%1" is a plain name. Joining prefix and name with chained arg() calls would replace it
    // and lose the key.
    pack.setSubParameter("2D.ExclusiveBodies.%1", "Data", true, false);
    pack.setSubParameter("P", "D", 0.5, 0.0);
    pack.setSubParameter("P", "S", QString("s"), QString());
    // An empty name joins to the key "P.", whose trailing dot is part of the name, so the value
    // becomes a top-level entry and not one inside pack "P".
    pack.setSubParameter("P", "", 9LL, 0LL);
    EXPECT_EQ(pack.getParameterInt("1D.SurfaceCut", 0), 4);
    EXPECT_EQ(pack.getSubParameterInt("1D", "SurfaceCut", 0), 4);
    EXPECT_TRUE(pack.getSubParameterBool("2D.ExclusiveBodies.%1", "Data", false));
    EXPECT_EQ(pack.getSubParameterNameList("2D.ExclusiveBodies"), QStringList{"%1"});
    EXPECT_EQ(pack.getSubParameterDouble("P", "D", 0), 0.5);
    EXPECT_EQ(pack.getSubParameterString("P", "S", ""), QString("s"));
    EXPECT_EQ(pack.getIntParameterNameList(""), QStringList{"P."});
}

TEST(CDataPackClamp, IntegersAndReals)
{
    struct SCase
    {
        long long stored, lo, hi, def;
        long long expected; // read back with the default -1
    };
    // In order: 0 rises to 1; 77 falls to 50; 999999 passes through untouched; with lo above hi, 5
    // ends at hi, 3; 0 rises to 1, which equals the default, so the entry is dropped and the read
    // gives -1; 20 is in range and stays.
    const SCase cases[] = {
        {0, 1, 50, 0, 1}, {77, 1, 50, 0, 50}, {999999, 1, 50, 0, 999999},
        {5, 10, 3, 0, 3}, {0, 1, 50, 1, -1}, {20, 1, 50, 0, 20},
    };
    for (const SCase& c : cases) {
        CDataPack pack;
        pack.setParameter("V", c.stored, -1LL);
        pack.clampParameter("V", c.lo, c.hi, c.def);
        EXPECT_EQ(pack.getParameterInt("V", -1), c.expected) << c.stored << " in " << c.lo << ".." << c.hi;
    }
    CDataPack empty;
    // Clamping a missing integer must not create an entry.
    empty.clampParameter("V", 1, 50, 0);
    EXPECT_TRUE(empty.isEmpty());

    CDataPack reals;
    reals.setParameter("R", -2.5, 0.0);
    reals.clampParameter("R", -1.0, 1.0, 0.0);
    EXPECT_EQ(reals.getParameterDouble("R", 0), -1.0);
}

TEST(CDataPackClamp, PathsWithStars)
{
    CDataPack pack;
    pack.setParameter("BC.1.IStart", 0LL, -1LL);
    pack.setParameter("BC.1.KEnd", 90LL, -1LL);
    pack.setParameter("BC.1.Scale", 90.0, -1.0);
    pack.setParameter("BC.2.IStart", 60LL, -1LL);
    pack.setParameter("BC.3.Other", 60LL, -1LL);
    // "BC.3" matches the star but has no IStart, and gains none. The default -1 lies outside
    // 1..50, so no clamped value can equal it and vanish.
    pack.clampParameter("BC.*.IStart", 1LL, 50LL, -1LL);
    EXPECT_EQ(pack.getParameterInt("BC.1.IStart", -1), 1);
    EXPECT_EQ(pack.getParameterInt("BC.2.IStart", -1), 50);
    EXPECT_EQ(pack.getIntParameterNameList("BC.3"), QStringList{"Other"});
    EXPECT_EQ(pack.getParameterInt("BC.1.KEnd", -1), 90);

    // A star in the last part covers the entries of that pack, but just those of the kind of the
    // bounds: the integer KEnd drops from 90 to 50 while the real Scale keeps 90.
    pack.clampParameter("BC.1.*", 1LL, 50LL, -1LL);
    EXPECT_EQ(pack.getParameterInt("BC.1.KEnd", -1), 50);
    EXPECT_EQ(pack.getParameterDouble("BC.1.Scale", -1), 90.0);
}

TEST(CDataPackClamp, TriplesAndPoints)
{
    CDataPack pack;
    pack.setParameter("IJK", IVector3D(0, 999999, 70), IVector3D());
    // Each component is clamped by itself: 0 rises to 1, 999999 passes through, 70 falls to 40.
    pack.clampParameter("IJK", IVector3D(1, 1, 1), IVector3D(40, 40, 40), IVector3D(1, 1, 1));
    EXPECT_EQ(pack.getParameterIVector3D("IJK", IVector3D()), IVector3D(1, 1, 40));
    pack.clampParameter("Unset", IVector3D(1, 1, 1), IVector3D(40, 40, 40), IVector3D(1, 1, 1));
    EXPECT_TRUE(pack.getIVector3DParameterNameList("").contains("IJK"));
    EXPECT_EQ(pack.getIVector3DParameterNameList("").size(), 1);

    pack.setParameter("P", QPoint(0, 999999), QPoint());
    pack.clampParameter("P", QPoint(1, 1), QPoint(10, 10), QPoint());
    EXPECT_EQ(pack.getParameterQPoint("P", QPoint()), QPoint(1, 999999));
    // Unlike a missing triple, a missing point does gain an entry here. The read default is (0,
    // 0), so the expected 999999 pair can come only from the pack.
    pack.clampParameter("Q", QPoint(1, 1), QPoint(10, 10), QPoint(0, 0));
    EXPECT_EQ(pack.getParameterQPoint("Q", QPoint()), QPoint(999999, 999999));

    pack.setParameter("F", QPointF(-5, 5), QPointF());
    pack.clampParameter("F", QPointF(0, 0), QPointF(1, 1), QPointF());
    EXPECT_EQ(pack.getParameterQPointF("F", QPointF()), QPointF(0, 1));

    pack.setParameter("D", DVector3D(-1, 999999, 3), DVector3D());
    pack.clampParameter("D", DVector3D(0, 0, 0), DVector3D(2, 2, 2), DVector3D());
    EXPECT_EQ(pack.getParameterDVector3D("D", DVector3D()), DVector3D(0, 999999, 2));
}
