// Cell packs: centres, values and their range from a grid and a solution
// registered for an item, picking by list position, and pixels through both
// drawing paths with the colormap and a threshold.

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "view/CBareDrawable.h"
#include "view/CViewGLTest.h"

#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CTestSimulation.h"
#include "view/CCellPackDrawable.h"
#include "view/CGLPoint.h"

#include <QTemporaryDir>

#include <cfloat>

namespace
{
// A 3 x 3 x 3 block whose point n lies at (n, n + 1/4, n + 1/2) and whose first
// variable is n, registered as the grid and a scalar variable of one item.
class CellPackTest : public CDrawPathTest
{
protected:
    void SetUp() override
    {
        // The managers and the file cache are reached through global accessors, so they are
        // emptied first; entries from an earlier test could otherwise answer for this block.
        GridManager()->reset();
        SolutionManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
        m_nItem = m_Simulation->add()->getId();
        const IVector3D dimension(3, 3, 3);
        SPlot3DLayout layout;
        const QString grid = m_Dir.filePath("block.x");
        const QString solution = m_Dir.filePath("block.q");
        ASSERT_TRUE(plot3dGrid(layout, {dimension}).write(grid));
        ASSERT_TRUE(plot3dSolution(layout, 0, {dimension}).write(solution));
        GridManager()->addGrid(m_Simulation.id, m_nItem, 0, grid, 0, -1, dimension, IVector3D(1, 1, 1));
        IVariable* variable = new IVariable(m_Simulation.id, true);
        variable->setIsFileVariable(true);
        // The solution is registered under this id, and the tests pass the same id as scalar and
        // threshold variable.
        m_nVariable = variable->getVariableId();
        SolutionManager()->addSolution(m_Simulation.id, m_nItem, m_nVariable, solution, 0, 0, -1, dimension,
                                       IVector3D(1, 1, 1), false);
        m_nPointSize = Preferences()->m_nPointSize;
        // Single-pixel points let the tests probe one pixel per cell centre.
        Preferences()->m_nPointSize = 1;
        // Comes last because it may skip for want of a GL context. The skip returns only from the
        // base function, so GL work placed after this call would still run without a context.
        CDrawPathTest::SetUp();
    }
    void TearDown() override
    {
        CDrawPathTest::TearDown();
        // TearDown also runs after a skipped or failed SetUp, so the preference is restored in
        // those cases too.
        Preferences()->m_nPointSize = m_nPointSize;
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        SimulationManager()->reset();
    }
    // Cells whose values are 3, 1, 1 and 5, centred at x 9.5, 7.5, 7.5 and 11.
    CCellPackDrawable* pack()
    {
        // Indices count from 1, and node n = (i-1) + 3(j-1) + 9(k-1). A cell takes its first
        // corner's value and the mean of its corners as centre: (2, 1, 1) has value 1 and x = 1.5
        // + 1.5 + 4.5 = 7.5. At i = 3 no further node exists, so (3, 2, 1) has x = 2 + 4.5 + 4.5 =
        // 11.
        return new CCellPackDrawable({IVector3D(1, 2, 1), IVector3D(2, 1, 1), IVector3D(2, 1, 1), IVector3D(3, 2, 1)},
                                     m_Simulation.id, 1, m_nItem);
    }

    // Deleted with the fixture, thus after TearDown has reset the managers that were given its
    // file paths.
    QTemporaryDir m_Dir;
    SRegisteredSimulation m_Simulation;
    qint64 m_nItem = -1;
    qint64 m_nVariable = -1;
    qint64 m_nPointSize = 8;
};

// The data side, run once.
using CellPackDataTest = CellPackTest;
} // namespace

TEST_P(CellPackDataTest, ValuesFindTheirExtremesAndBindTheColormapToTheirRange)
{
    std::unique_ptr<CCellPackDrawable> cells(pack());
    cells->setScalarVariable(m_nVariable);
    cells->setBindColormapToLocalRange(true);
    EXPECT_TRUE(cells->isPrepareArrays());
    cells->prepareArrays();

    double minimum = 0, maximum = 0;
    // Two cells tie for the minimum, but they are the same cell, so the expected position does not
    // depend on which one wins.
    EXPECT_EQ(cells->getMinimum(&minimum), DVector3D(7.5, 7.75, 8.0));
    EXPECT_EQ(minimum, 1.0);
    EXPECT_EQ(cells->getMaximum(&maximum), DVector3D(11.0, 11.25, 11.5));
    EXPECT_EQ(maximum, 5.0);
    EXPECT_EQ(cells->getColormap().m_Range, QPointF(1, 5));
    EXPECT_EQ(cells->getColormapRange(), QPointF(1, 5));
    EXPECT_EQ(cells->updateColormapRange(), QPointF(1, 5));
    EXPECT_EQ(cells->getXYZMinimum(), DVector3D(7.5, 7.75, 8.0));
    EXPECT_EQ(cells->getXYZMaximum(), DVector3D(11.0, 11.25, 11.5));

    // One picking point per cell, its list position as I index; a position past the list answers nothing.
    ASSERT_EQ(pickingItems(*cells).size(), 4);
    // List positions count from 0, so 3 is the fourth cell, (3, 2, 1). The repeated cell keeps its
    // own position.
    const qint64 ijk[3] = {3, 0, 0};
    const double at[3] = {11, 11.25, 11.5};
    CGLPoint last(cells->getDrawableId(), at, ijk, 999999.0, false);
    DVector3D position;
    IVector3D cell;
    // Filled beforehand so that the checks below prove the call overwrites them.
    QString name = "n", text = "t";
    double value = 0;
    cells->getGLIdPoint(&last, position, cell, name, value, text);
    EXPECT_EQ(cell, IVector3D(3, 2, 1));
    EXPECT_EQ(position, DVector3D(11, 11.25, 11.5));
    EXPECT_EQ(value, DBL_MAX);
    EXPECT_TRUE(name.isEmpty() && text.isEmpty());
    // The valid positions are 0 to 3. The outputs still hold the previous answer, which must
    // survive this call.
    const qint64 past[3] = {4, 0, 0};
    const double elsewhere[3] = {1, 1, 1};
    CGLPoint beyond(cells->getDrawableId(), elsewhere, past, 999999.0, false);
    cells->getGLIdPoint(&beyond, position, cell, name, value, text);
    EXPECT_EQ(cell, IVector3D(3, 2, 1));
    EXPECT_EQ(position, DVector3D(11, 11.25, 11.5));
}

TEST_P(CellPackTest, CellsTakeColormapColoursAndAThresholdHidesTheLowOnes)
{
    std::unique_ptr<CCellPackDrawable> cells(pack());
    cells->setScalarVariable(m_nVariable);
    cells->setBindColormapToLocalRange(true);
    paint(*cells, false, pixelProjection());
    // "RGB LINEAR" over (1, 5): 1 blue, 3 green, 5 red.
    EXPECT_EQ(rgb(7, 7), QColor(0, 0, 255));
    EXPECT_EQ(rgb(9, 9), QColor(0, 255, 0));
    EXPECT_EQ(rgb(11, 11), QColor(255, 0, 0));
    EXPECT_TRUE(cells->isGeometryUpdated() && cells->isSolutionUpdated() && cells->isThresholdUpdated());
    EXPECT_FALSE(cells->isPrepareArrays());

    cells->setThresholdVariable(m_nVariable);
    cells->setThresholdEnabled(true);
    // Value 1 falls outside 2 to 6 while 3 and 5 stay inside. The colormap range remains 1 to 5,
    // so 3 is still green.
    cells->setThresholdRange(QPointF(2, 6));
    // Without this clear the blue pixel of the first paint would remain and hide the effect of the
    // threshold.
    m_pGL->clear(Qt::black);
    paint(*cells, false, pixelProjection());
    EXPECT_EQ(rgb(7, 7), QColor(Qt::black));
    EXPECT_EQ(rgb(9, 9), QColor(0, 255, 0));

    // Geometric colour draws the wireframe colour.
    cells->setGeometricColor(true);
    m_pGL->clear(Qt::black);
    paint(*cells, false, pixelProjection());
    // The threshold is still on, and this cell's value 5 passes it.
    EXPECT_EQ(rgb(11, 11), QColor(Qt::green));
}

TEST_P(CellPackTest, AnEmptyPackDrawsNothing)
{
    CCellPackDrawable cells({}, m_Simulation.id, 1, m_nItem);
    paint(cells, false, pixelProjection());
    EXPECT_EQ(m_pGL->countPixels(Qt::black), 32 * 32);
}

INSTANTIATE_DRAW_PATHS(CellPackTest);
// The alias gives the data test its own suite name, so it runs only here, once with display lists,
// and not for both drawing paths.
INSTANTIATE_TEST_SUITE_P(Data, CellPackDataTest, ::testing::Values(true));
