/*
 * Checks the blocks of a Pelmo simulation and the text they add to the solver's input file. The
 * tests make a block through the simulation, give it conditions and solver parameters, and compare
 * the exported text. Condition type, subtype and flow regime choose a keyword; the keyword heads a
 * section of the values that apply; the sections follow their block in the whole input file.
 * Output and log requests live in the solver and point at blocks and conditions by id, so deleting
 * a block has to reach them too.
 */
#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CUnsBlockTest : public CPelmoSimulationFixture
{
protected:
    CUnsBlock* addBlock()
    {
        const qint64 id = m_pSimulation->createItem(0, -1, false, -1, -1, 0);
        return dynamic_cast<CUnsBlock*>(m_pSimulation->getItem(id, 0));
    }
    // Gives the section of one condition alone; the stream is flushed so that the string is
    // complete when returned.
    QString bcText(const CUnsBlock& block, qint64 id) const
    {
        QString text;
        QTextStream stream(&text);
        block.exportBCInputFile(id, stream);
        stream.flush();
        return text;
    }
};
}

TEST_F(CUnsBlockTest, SimulationMakesBlocksInOrder)
{
    EXPECT_EQ(m_pSimulation->createItem(0, -1, false, -1, -1, 0), 1);
    EXPECT_EQ(m_pSimulation->createItem(0, -1, false, -1, -1, 0), 2);
    // Item type 1 is refused with -1 and leaves the list at the two blocks.
    EXPECT_EQ(m_pSimulation->createItem(1, -1, false, -1, -1, 0), -1);
    EXPECT_EQ(m_pSimulation->getItemIdList(-1), (QVector<qint64>{1, 2}));
}

// The keyword of each condition by type, subtype and flow regime (unset wall function).
TEST_F(CUnsBlockTest, ConditionKeywords)
{
    CUnsBlock* block = addBlock();
    // For type 0, subtype 1 follows the flow regime, while subtypes 2, 3 and 4 fix the keyword
    // whatever the regime. Types 2 and 3 ignore the subtype. Subtype 0 of a wall and types without
    // a keyword give an empty string.
    const struct
    {
        qint64 type;
        qint64 subType;
        qint64 regime; // -1: not set
        const char* keyword;
    } cases[] = {{0, 1, 0, "impermeable.wall"}, {0, 1, 1, "noslip.wall"}, {0, 1, -1, "nichols.wall.function"},
                 {0, 1, 2, "nichols.wall.function"}, {0, 2, 2, "impermeable.wall"}, {0, 3, 0, "noslip.wall"},
                 {0, 4, 0, "nichols.wall.function"}, {1, 1, 2, "riemann"}, {1, 12, 2, "outlet"},
                 {1, 16, 2, "Stagnation-Inlet"}, {2, 1, 2, "symmetry"}, {3, 1, 2, "2d"}, {2, 4, 2, "symmetry"},
                 {3, 4, 2, "2d"}, {4, 1, 2, ""}, {0, 0, 2, ""}, {7, 1, 2, ""}};
    for (const auto& c : cases)
    {
        const qint64 id = block->createBC("B", c.type, false);
        block->setBCSubType(id, c.subType);
        // A value equal to its default counts as not set: 2 with default 2 clears what the case
        // before left, while -5 equals no listed regime, so each of them is set.
        if (c.regime >= 0)
            solver().setParameter("Physical.FlowRegime", c.regime, qint64(-5));
        else
            solver().setParameter("Physical.FlowRegime", qint64(2), qint64(2));
        EXPECT_EQ(block->getBCKeyword(id), c.keyword) << c.type << " " << c.subType << " " << c.regime;
        block->deleteBC(id);
    }
    // With regime 2 still set, a new wall would give nichols.wall.function; this parameter turns
    // it into the automatic one.
    solver().setParameter("Turb.WallFunction", qint64(1), qint64(0));
    const qint64 id = block->createBC("B", 0, false);
    EXPECT_EQ(block->getBCKeyword(id), "automatic.wall.function");
}

TEST_F(CUnsBlockTest, ConditionSections)
{
    CUnsBlock* block = addBlock();
    const qint64 wall = block->createBC("W", 0, false);
    block->setBCSubType(wall, 3);
    block->setBCIsDistance(wall, 0);
    block->setBCParameter(wall, "Mach", 0.8);
    block->setBCParameter(wall, "Pressure", 1000);
    block->setBCParameter(wall, "Temperature", 300);
    block->setBCParameter(wall, "TurbIntensity", 0.1);
    // Of the four values set, only Mach gets a line in this wall's section.
    EXPECT_EQ(bcText(*block, wall), "--bc\n\t-name W\n\t-type noslip.wall\n\t-no.wall.distance\n\t-mach 0.8\n");
    block->setBCIsDistance(wall, 1);
    // The leading tab matters: without the "no." the flag starts right after it, so
    // "-no.wall.distance" cannot match.
    EXPECT_TRUE(bcText(*block, wall).contains("\t-wall.distance\n"));

    const qint64 symmetry = block->createBC("S", 2, false);
    // The same flag that gave the wall a line writes nothing for a symmetry.
    block->setBCIsDistance(symmetry, 0);
    EXPECT_EQ(bcText(*block, symmetry), "--bc\n\t-name S\n\t-type symmetry\n");

    const qint64 outlet = block->createBC("O", 1, false);
    block->setBCSubType(outlet, 12);
    block->setBCParameter(outlet, "MassFlowRate", 2.5);
    // Entry 3 writes the velocity by components. Vy was not set and is left out, so -u is followed
    // by -w.
    block->setBCParameter(outlet, "FlowConditionEntry", 3);
    block->setBCParameter(outlet, "Vx", 10);
    block->setBCParameter(outlet, "Vz", 1e-05);
    EXPECT_EQ(bcText(*block, outlet), "--bc\n\t-name O\n\t-type outlet\n\t-u 10\n\t-w 1e-05\n\t-mass.flow 2.5 \n");
    // The same condition is reused: Vx, Vz and MassFlowRate stay set on it but are not written, as
    // an inlet with entry 2 takes the velocity magnitude.
    block->setBCSubType(outlet, 13);
    block->setBCParameter(outlet, "FlowConditionEntry", 2);
    block->setBCParameter(outlet, "Velocity", 100);
    EXPECT_EQ(bcText(*block, outlet), "--bc\n\t-name O\n\t-type inlet\n\t-velocity.magnitude 100\n");
    block->setBCParameter(outlet, "FlowConditionEntry", 4);
    EXPECT_EQ(bcText(*block, outlet), "--bc\n\t-name O\n\t-type inlet\n");

    // Requests of the condition follow its lines.
    solver().setOutputFileParameterList(0, {"p", "cf"});
    // Both scopes cover this condition, one by its ids and one by 999999 for all, yet the request
    // is written once.
    solver().setOutputFileScopeInfoList(0, {IVector3D(1, block->getId(), outlet), IVector3D(1, 999999, 999999)});
    EXPECT_EQ(bcText(*block, outlet), "--bc\n\t-name O\n\t-type inlet\n\t-plot plot p cf\n");
    // A condition without a type writes nothing, not even its requests.
    const qint64 none = block->createBC("N", 4, false);
    EXPECT_EQ(bcText(*block, none), "");
}

TEST_F(CUnsBlockTest, BlocksJoinTheInputFile)
{
    CUnsBlock* block = addBlock();
    block->setName("wing", 0);
    // The path is written without .vrt and with its space as a question mark: "/data/run
    // one/wing.vrt" becomes "/data/run?one/wing".
    block->setGridAbsoluteFileName("/data/run one/wing.vrt");
    block->createBC("W", 0, false);
    // Made after W, so a section for it would come last and break the endsWith check.
    block->createBC("N", 4, false);
    solver().setLogFileParameterList(0, {"cl"});
    solver().setLogFileScopeInfoList(0, {IVector3D(0, 999999, 999999)});
    const QString text = inputText();
    EXPECT_TRUE(text.contains("\n\n-source.mom -1 -1 -1\n\n!%%%%%!\n! UNS !\n!%%%%%!\n--uns\n\t-name wing\n"
                              "\t-prefix.starcd /data/run?one/wing\n\t-log convergence cl\n\n--bc\n\t-name W\n"
                              "\t-type nichols.wall.function\n"));
    EXPECT_FALSE(text.contains("\t-name N\n"));
    EXPECT_TRUE(text.endsWith("\t-type nichols.wall.function\n"));

    // Deleting the block's one occurrence forgets its requests; all-block requests stay.
    solver().setOutputFileParameterList(0, {"p"});
    // Names this block by id, unlike the log request's 999999, so the removal below takes this one
    // only.
    solver().setOutputFileScopeInfoList(0, {IVector3D(0, block->getId(), 999999)});
    m_pSimulation->removeItem(block->getId(), -1);
    EXPECT_TRUE(solver().getOutputFileParameterList(0).isEmpty());
    EXPECT_EQ(solver().getLogFileParameterList(0), QStringList{"cl"});
}
