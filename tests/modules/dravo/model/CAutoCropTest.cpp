/*
 * Checks how automatic cropping cuts zones into pieces and gives each piece to a board, and that a
 * new run drops the pieces of the last one. cropByBoards stores the method and board count on the
 * simulation before it applies the cropping, which takes no arguments of its own. pieces then
 * turns a zone's result into texts, so one comparison covers ranges, boards and piece order.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class CAutoCropTest : public CDravoSimulationFixture
{
protected:
    CZone* zone(qint64 id, const IVector3D& dimension) { return add<CZone>(ItemTypeZone, id, "Z", dimension); }

    // A zone's pieces as "(i,j,k)-(i,j,k)@board" texts.
    static QStringList pieces(const CZone* zone)
    {
        QStringList result;
        const auto text = [](const IVector3D& v) { return QStringLiteral("(%1,%2,%3)").arg(v.i).arg(v.j).arg(v.k); };
        // The minimum and maximum lists must reach the crop count, since at() allows no missing
        // index. A missing board shows as @-9, which matches no expected text.
        for (int p = 0; p < zone->getCropCount(); ++p)
            result << QStringLiteral("%1-%2@%3")
                          .arg(text(zone->getCropMinList().at(p)), text(zone->getCropMaxList().at(p)))
                          .arg(zone->getCropBoardList().value(p, -9));
        return result;
    }
    void cropByBoards(qint64 boards)
    {
        m_pSimulation->setCropMethod(2);
        m_pSimulation->setBoardCount(boards);
        m_pSimulation->applyAutoCropping();
    }
};
}

TEST_F(CAutoCropTest, CropByBoards)
{
    struct SCase
    {
        const char* what;
        QVector<IVector3D> dimensions;
        qint64 boards;
        // Runs after the zones exist and before the cropping, so a case can set limits or leave
        // old pieces on them.
        std::function<void(const QVector<CZone*>&)> prepare;
        QVector<QStringList> expected;
    };
    const auto none = [](const QVector<CZone*>&) {};
    // Load is counted in cells, nodes minus one per direction: 60*5*2 = 600 and 40*5*2 = 400, so
    // two boards get 500 each. An i layer of the first zone holds 10 cells, so its excess of 100
    // is ten layers, i 1 to 11, and both pieces share node plane 11. Against 59 nodes the share is
    // 590 and the excess one layer; against 60 it is 595 and the excess half a layer.
    const SCase cases[] = {
        {"600 and 400 cells: the first zone gives 100 cells to the second board",
         {IVector3D(61, 6, 3), IVector3D(41, 6, 3)},
         2,
         none,
         {{"(11,1,1)-(61,6,3)@0", "(1,1,1)-(11,6,3)@1"}, {"(1,1,1)-(41,6,3)@1"}}},
        {"a zone that may not be cut in any direction goes whole",
         {IVector3D(61, 6, 3), IVector3D(41, 6, 3)},
         2,
         [](const QVector<CZone*>& zones) {
             for (int d = 0; d < 3; ++d)
                 zones.at(0)->setParameter(QStringLiteral("1D.EnableCropDirection%1").arg(d), false, true);
         },
         {{"(1,1,1)-(61,6,3)@0"}, {"(1,1,1)-(41,6,3)@1"}}},
        {"an excess below two layers cuts nothing at the default limits",
         {IVector3D(61, 6, 3), IVector3D(59, 6, 3)},
         2,
         none,
         {{"(1,1,1)-(61,6,3)@0"}, {"(1,1,1)-(59,6,3)@1"}}},
        {"a limit below one still cuts no empty layer",
         {IVector3D(61, 6, 3), IVector3D(60, 6, 3)},
         2,
         [](const QVector<CZone*>& zones) { zones.at(0)->setParameter("1D.CropLimit0", qint64(0), qint64(2)); },
         {{"(1,1,1)-(61,6,3)@0"}, {"(1,1,1)-(60,6,3)@1"}}},
        {"of two equal zones the later one is taken first",
         {IVector3D(11, 2, 2), IVector3D(11, 2, 2)},
         2,
         none,
         {{"(1,1,1)-(11,2,2)@1"}, {"(1,1,1)-(11,2,2)@0"}}},
        {"a piece the last board cuts off goes to the last board",
         {IVector3D(2, 4, 2), IVector3D(5, 3, 2)},
         3,
         none,
         {{"(1,3,1)-(2,4,2)@2", "(1,1,1)-(2,3,2)@2"}, {"(3,1,1)-(5,3,2)@0", "(1,1,1)-(3,3,2)@1"}}},
        {"a whole zone no board took goes to the last board",
         {IVector3D(101, 2, 2), IVector3D(101, 2, 2), IVector3D(2, 2, 2)},
         2,
         none,
         {{"(1,1,1)-(101,2,2)@1"}, {"(1,1,1)-(101,2,2)@0"}, {"(1,1,1)-(2,2,2)@1"}}},
        {"one board, or a board count below one, cuts nothing",
         {IVector3D(61, 6, 3), IVector3D(41, 6, 3)},
         -4,
         [](const QVector<CZone*>& zones) { zones.at(0)->setCropList({IVector3D(1, 1, 1)}, {IVector3D(2, 2, 2)}); },
         {{}, {}}},
        {"more boards than cells: no board takes anything",
         {IVector3D(61, 6, 3), IVector3D(41, 6, 3)},
         1001,
         none,
         {{}, {}}},
    };
    for (const SCase& c : cases)
    {
        // Ids start at 1 again for each case, so the zones of the case before must go first.
        m_pSimulation->clearItemList(-1);
        QVector<CZone*> zones;
        for (const IVector3D& dimension : c.dimensions)
            zones << zone(zones.size() + 1, dimension);
        c.prepare(zones);
        cropByBoards(c.boards);
        for (int z = 0; z < zones.size(); ++z)
            EXPECT_EQ(pieces(zones.at(z)), c.expected.at(z)) << c.what << ", zone " << z + 1;
    }
}

TEST_F(CAutoCropTest, EveryMethodStartsFromClearedZones)
{
    CZone* a = zone(1, IVector3D(61, 6, 3));
    cropByBoards(1);
    EXPECT_EQ(a->getCropCount(), 0);
    zone(2, IVector3D(41, 6, 3));
    // 600 and 400 cells on two boards cut the first zone, which leaves pieces for method 0 to
    // clear.
    cropByBoards(2);
    EXPECT_TRUE(a->isCropped());
    m_pSimulation->setCropMethod(0);
    m_pSimulation->applyAutoCropping();
    EXPECT_EQ(a->getCropCount(), 0);

    // By size with no maximum nothing is cut.
    a->setCropList({IVector3D(1, 1, 1)}, {IVector3D(2, 2, 2)});
    m_pSimulation->setCropMethod(1);
    m_pSimulation->setCropMaximumPoints(0);
    m_pSimulation->applyAutoCropping();
    EXPECT_EQ(a->getCropCount(), 0);
}
