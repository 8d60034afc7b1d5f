#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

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

TEST_F(CAutoCropTest, TwoZonesOnTwoBoards)
{
    CZone* a = zone(1, IVector3D(61, 6, 3));
    CZone* b = zone(2, IVector3D(41, 6, 3));
    cropByBoards(2);
    EXPECT_EQ(pieces(a), (QStringList{"(11,1,1)-(61,6,3)@0", "(1,1,1)-(11,6,3)@1"}));
    EXPECT_EQ(pieces(b), (QStringList{"(1,1,1)-(41,6,3)@1"}));
    EXPECT_TRUE(a->isCropped());
    EXPECT_FALSE(b->isCropped());

    // Every method starts from cleared zones.
    m_pSimulation->setCropMethod(0);
    m_pSimulation->applyAutoCropping();
    EXPECT_EQ(a->getCropCount(), 0);
    EXPECT_EQ(b->getCropCount(), 0);
}

TEST_F(CAutoCropTest, NothingIsCutWithoutBoardsOrBudget)
{
    CZone* a = zone(1, IVector3D(61, 6, 3));
    CZone* b = zone(2, IVector3D(41, 6, 3));
    // One board, and a board count below one (a damaged file) read as one.
    for (qint64 boards : {1, 0, -4})
    {
        a->setCropList({IVector3D(1, 1, 1)}, {IVector3D(2, 2, 2)});
        cropByBoards(boards);
        EXPECT_EQ(a->getCropCount(), 0) << boards;
        EXPECT_EQ(b->getCropCount(), 0) << boards;
    }
    // More boards than cells: no target, no board takes anything.
    cropByBoards(1001);
    EXPECT_EQ(a->getCropCount(), 0);
    EXPECT_EQ(b->getCropCount(), 0);
    // By size with no maximum.
    m_pSimulation->setCropMethod(1);
    m_pSimulation->setCropMaximumPoints(0);
    m_pSimulation->applyAutoCropping();
    EXPECT_EQ(a->getCropCount(), 0);
}

TEST_F(CAutoCropTest, ZonesThatCannotBeCutGoWhole)
{
    CZone* a = zone(1, IVector3D(61, 6, 3));
    CZone* b = zone(2, IVector3D(41, 6, 3));
    for (int d = 0; d < 3; ++d)
        a->setParameter(QStringLiteral("1D.EnableCropDirection%1").arg(d), false, true);
    cropByBoards(2);
    EXPECT_EQ(pieces(a), (QStringList{"(1,1,1)-(61,6,3)@0"}));
    EXPECT_EQ(pieces(b), (QStringList{"(1,1,1)-(41,6,3)@1"}));

    // An excess below two layers of the cross-section cuts nothing at the default limits.
    CZone* c = zone(3, IVector3D(61, 6, 3));
    CZone* d = zone(4, IVector3D(59, 6, 3));
    m_pSimulation->removeItem(1, -1);
    m_pSimulation->removeItem(2, -1);
    cropByBoards(2);
    EXPECT_EQ(pieces(c), (QStringList{"(1,1,1)-(61,6,3)@0"}));
    EXPECT_EQ(pieces(d), (QStringList{"(1,1,1)-(59,6,3)@1"}));
}

TEST_F(CAutoCropTest, LimitsBelowOneCutNoEmptyLayers)
{
    // 600 and 590 cells on two boards: the excess of 5 cells is less than one layer.
    CZone* a = zone(1, IVector3D(61, 6, 3));
    CZone* b = zone(2, IVector3D(60, 6, 3));
    a->setParameter("1D.CropLimit0", qint64(0), qint64(2));
    cropByBoards(2);
    EXPECT_EQ(pieces(a), (QStringList{"(1,1,1)-(61,6,3)@0"}));
    EXPECT_EQ(pieces(b), (QStringList{"(1,1,1)-(60,6,3)@1"}));
}

TEST_F(CAutoCropTest, EqualZonesLaterFirst)
{
    CZone* a = zone(1, IVector3D(11, 2, 2));
    CZone* b = zone(2, IVector3D(11, 2, 2));
    cropByBoards(2);
    EXPECT_EQ(pieces(a), (QStringList{"(1,1,1)-(11,2,2)@1"}));
    EXPECT_EQ(pieces(b), (QStringList{"(1,1,1)-(11,2,2)@0"}));
}

TEST_F(CAutoCropTest, PiecesLeftInThePoolGoToTheLastBoard)
{
    // 3 and 8 cells on three boards (target 3): the last board cuts zone 1
    // and the piece it cuts off finds no board of its own.
    CZone* a = zone(1, IVector3D(2, 4, 2));
    CZone* b = zone(2, IVector3D(5, 3, 2));
    cropByBoards(3);
    EXPECT_EQ(pieces(a), (QStringList{"(1,3,1)-(2,4,2)@2", "(1,1,1)-(2,3,2)@2"}));
    EXPECT_EQ(pieces(b), (QStringList{"(3,1,1)-(5,3,2)@0", "(1,1,1)-(3,3,2)@1"}));

    // A whole zone left over goes there as well.
    m_pSimulation->removeItem(1, -1);
    m_pSimulation->removeItem(2, -1);
    CZone* c = zone(3, IVector3D(101, 2, 2));
    CZone* d = zone(4, IVector3D(101, 2, 2));
    CZone* e = zone(5, IVector3D(2, 2, 2));
    cropByBoards(2);
    EXPECT_EQ(pieces(c), (QStringList{"(1,1,1)-(101,2,2)@1"}));
    EXPECT_EQ(pieces(d), (QStringList{"(1,1,1)-(101,2,2)@0"}));
    EXPECT_EQ(pieces(e), (QStringList{"(1,1,1)-(2,2,2)@1"}));
}
