// Colormap forwarding, value and coordinate ranges, the extreme search over a
// structured grid and the children, and the capability tests.

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "selection/CSelectionTest.h"

#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "common/CTestSimulation.h"
#include "view/CAnnotationColormap.h"

#include <QTemporaryDir>

#include <cfloat>

namespace
{
using RangesTest = CSelectionTest;

// A drawable with a value range, the places of its extremes and a coordinate box.
CRecordingDrawable* withValues(CPlainSelectable& selectable, double minimum, double maximum)
{
    CRecordingDrawable* drawable = selectable.addDrawable();
    drawable->m_dMinimumValue = minimum;
    drawable->m_dMaximumValue = maximum;
    // The locations and the x bounds of the box follow the values, while y and z stay at -1 to 1
    // and -2 to 2. Expected results can thus be read off the two arguments.
    drawable->m_MinimumLocation = DVector3D(minimum, 0, 0);
    drawable->m_MaximumLocation = DVector3D(maximum, 0, 0);
    drawable->m_XYZMinimum = DVector3D(minimum, -1, -2);
    drawable->m_XYZMaximum = DVector3D(maximum, 1, 2);
    return drawable;
}
} // namespace

TEST_F(RangesTest, WithoutDrawablesTheDefaultsStand)
{
    CPlainSelectable s;
    EXPECT_EQ(s.getColormap().m_nColormap, ColormapName_RGBLinear);
    EXPECT_EQ(s.getColormap().m_Range, QPointF(0, 1));
    EXPECT_EQ(s.getColormapName(), ColormapName_RGBLinear);
    EXPECT_EQ(s.getAnnotationColormap(), nullptr);
    EXPECT_EQ(s.getBindColormapToLocalRange(), 0);
    // An inverted range, DBL_MAX to -DBL_MAX, stands for nothing found: the first real value
    // replaces both ends. getVariableRange() differs, giving (0, 0) and reporting the lack through
    // its flag.
    EXPECT_EQ(s.getColormapRange(false), QPointF(DBL_MAX, -DBL_MAX));
    // Starts as true so that the check below proves the call writes the flag.
    bool valid = true;
    EXPECT_EQ(s.getVariableRange(valid), QPointF(0, 0));
    EXPECT_FALSE(valid);
    double value = 0;
    EXPECT_EQ(s.getMinimum(value), DVector3D());
    EXPECT_EQ(value, DBL_MAX);
    EXPECT_EQ(s.getMaximum(value), DVector3D());
    EXPECT_EQ(value, -DBL_MAX);
    EXPECT_EQ(s.getXYZMinimum(), DVector3D(DBL_MAX, DBL_MAX, DBL_MAX));
    EXPECT_EQ(s.getXYZMaximum(), DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX));
    EXPECT_TRUE(s.getVariableIdList().isEmpty());
}

TEST_F(RangesTest, VariableIdsAreListedOnceInTheOrderMet)
{
    CPlainSelectable s;
    for (qint64 variable : {4, -1, 4, 2})
        s.addDrawable()->setScalarVariable(variable);
    // The second 4 is dropped, but -1, a drawable without a variable, is listed like any other id.
    EXPECT_EQ(s.getVariableIdList(), (QVector<qint64>{4, -1, 2}));
}

TEST_F(RangesTest, ColormapRangeCountsVisibleDrawablesThatShowAVariable)
{
    CPlainSelectable s;
    CRecordingDrawable* shown = withValues(s, 3, 4);
    shown->setScalarVariable(1);
    shown->setColormapRange(QPointF(1, 2));
    CRecordingDrawable* other = withValues(s, -2, 3.5);
    other->setScalarVariable(2);
    other->setColormapRange(QPointF(0, 1.5));
    CRecordingDrawable* hidden = withValues(s, -50, 90);
    hidden->setScalarVariable(1);
    hidden->setColormapRange(QPointF(-5, 9));
    hidden->setVisible(false);
    CRecordingDrawable* plain = withValues(s, -70, 80);
    // This drawable gets no variable, so its wide ranges must not show up in either colormap
    // range.
    plain->setColormapRange(QPointF(-7, 8));

    // With false the drawables' colormap ranges are joined: (1, 2) and (0, 1.5) give (0, 2). With
    // true their value ranges are used instead: (3, 4) and (-2, 3.5) give (-2, 4).
    EXPECT_EQ(s.getColormapRange(false), QPointF(0, 2));
    EXPECT_EQ(s.getColormapRange(true), QPointF(-2, 4));
    // The value range and the extremes count hidden drawables; the box does not.
    bool valid = false;
    // The lower end comes from the drawable without a variable, the upper end from the hidden one.
    EXPECT_EQ(s.getVariableRange(valid), QPointF(-70, 90));
    EXPECT_TRUE(valid);
    double value = 0;
    EXPECT_EQ(s.getMinimum(value), DVector3D(-70, 0, 0));
    EXPECT_EQ(value, -70);
    EXPECT_EQ(s.getMaximum(value), DVector3D(90, 0, 0));
    EXPECT_EQ(value, 90);
    // With this one hidden too, the box spans just the first two drawables, so x runs from -2 to
    // 4.
    plain->setVisible(false);
    EXPECT_EQ(s.getXYZMinimum(), DVector3D(-2, -1, -2));
    EXPECT_EQ(s.getXYZMaximum(), DVector3D(4, 1, 2));
}

TEST_F(RangesTest, EqualMinimaGoToTheFirstDrawableAndEmptyRangesAreSkipped)
{
    CPlainSelectable s;
    // The empty range comes first on purpose: a search that simply started from the first drawable
    // would take its location or call the range invalid.
    withValues(s, DBL_MAX, -DBL_MAX);
    CRecordingDrawable* first = withValues(s, 1, 5);
    CRecordingDrawable* second = withValues(s, 1, 5);
    // The two drawables have equal values, so different locations are needed to see which one won.
    first->m_MinimumLocation = DVector3D(1, 1, 1);
    second->m_MinimumLocation = DVector3D(2, 2, 2);
    double value = 0;
    EXPECT_EQ(s.getMinimum(value), DVector3D(1, 1, 1));
    bool valid = false;
    EXPECT_EQ(s.getVariableRange(valid), QPointF(1, 5));
    EXPECT_TRUE(valid);
}

TEST_F(RangesTest, ColormapSettingsGoToTheDrawablesAndComeBack)
{
    CPlainSelectable parent;
    CPlainSelectable detached;
    CRecordingDrawable* own = parent.addDrawable();
    CRecordingDrawable* aside = detached.addDrawable();
    // The flag true attaches this child as detached. The calls below reach its drawable only when
    // their own last argument is true.
    detached.setParentSelectable(&parent, true);
    EXPECT_EQ(parent.getAnnotationColormap(), own->getAnnotationColormap());

    CColormap gray;
    gray.m_nColormap = ColormapName_GRAY;
    gray.setRange(QPointF(-1, 1));
    parent.setColormap(gray, false);
    EXPECT_EQ(parent.getColormapName(), ColormapName_GRAY);
    EXPECT_EQ(aside->getColormapName(), ColormapName_RGBLinear);
    // The backup is made after the range was set to (-1, 1), so that is the range the restore
    // brings back, not the default (0, 1).
    parent.backupColormap();
    parent.setColormapRange(QPointF(5, 6), true);
    EXPECT_EQ(parent.getColormap().m_Range, QPointF(5, 6));
    EXPECT_EQ(aside->getColormap().m_Range, QPointF(5, 6));
    parent.restoreColormap();
    EXPECT_EQ(parent.getColormap().m_Range, QPointF(-1, 1));

    parent.setBindColormapToLocalRange(true, false);
    // The result has three states: 0 without drawables, 2 while the parent's only drawable is
    // bound, and 1 once an unbound one joins it.
    EXPECT_EQ(parent.getBindColormapToLocalRange(), 2);
    EXPECT_FALSE(aside->getBindColormapToLocalRange());
    parent.addDrawable();
    EXPECT_EQ(parent.getBindColormapToLocalRange(), 1);
}

namespace
{
// A 3 x 2 x 1 block (point n at (n, n + 1/4, n + 1/2)) registered for items
// of one simulation, with node and cell-centred variables read from function files.
class ExtremeTest : public CSelectionTest
{
protected:
    void SetUp() override
    {
        // The managers and the file caches are shared by all tests in the process, so they are
        // emptied before the simulation is registered; leftovers could otherwise answer for this
        // test's ids.
        CSelectionTest::SetUp();
        GridManager()->reset();
        SolutionManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        m_sGrid = m_Dir.filePath("block.x");
        // Every item reads this one file, so items differ in their values but never in their
        // points.
        ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {m_Dimension}).write(m_sGrid));
    }
    void TearDown() override
    {
        // The simulation goes before the managers are emptied, while the grids and solutions of
        // its items are still registered.
        m_pSimulation.reset();
        CSelectionTest::TearDown();
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
    }
    // A structured item with the block as its grid.
    CTestItem* addItem()
    {
        CTestItem* item = (*m_pSimulation)->add();
        item->setGridType(1);
        GridManager()->addGrid(simulation(), item->getId(), 0, m_sGrid, 0, -1, m_Dimension, IVector3D(1, 1, 1));
        return item;
    }
    // A variable of the simulation at the position.
    qint64 addVariable(VariablePosition_e position = VariablePosition_Nodes, bool hole = false)
    {
        return addFileVariable(simulation(), position, hole);
    }
    // Gives the item the values of the variable, i fastest.
    void setValues(CTestItem* item, qint64 variable, const QVector<double>& values, const IVector3D& dimension)
    {
        // The counter gives each call a new file name, so a second set of values never overwrites
        // one that is already registered.
        const QString path = m_Dir.filePath(QString("values%1.f").arg(m_nFiles++));
        CFileBytes header;
        header.i32(qint32(dimension.i)).i32(qint32(dimension.j)).i32(qint32(dimension.k)).i32(1);
        CFileBytes data;
        for (double value : values)
            data.f64(value);
        CFileBytes file;
        // Three records make the function file: the number of grids, the dimensions followed by
        // the number of variables, and the values as doubles.
        file.record(CFileBytes().i32(1), false).record(header, false).record(data, false);
        // A failed assertion leaves only this helper, not the calling test, which would go on
        // without a registered solution.
        ASSERT_TRUE(file.write(path));
        SolutionManager()->addSolution(simulation(), item->getId(), variable, path, 0, 0, -1, dimension,
                                       IVector3D(1, 1, 1), false);
    }
    void setValues(CTestItem* item, qint64 variable, const QVector<double>& values)
    {
        // Node values need one entry for each grid point, here 3 x 2 x 1 = 6.
        setValues(item, variable, values, m_Dimension);
    }
    qint64 simulation() const { return m_pSimulation->id; }

    QTemporaryDir m_Dir;
    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    QString m_sGrid;
    const IVector3D m_Dimension{3, 2, 1};
    int m_nFiles = 0;
};
} // namespace

TEST_F(ExtremeTest, OwnGridPointsSkipHolesAndCreditTheSelectable)
{
    CTestItem* item = addItem();
    const qint64 variable = addVariable();
    // With i fastest, entry 1 (-3) is the node (2, 1, 1) at (1, 1.25, 1.5) and entry 3 (9) is the
    // node (1, 2, 1). Entries count from 0, IJK from 1.
    setValues(item, variable, {5, -3, 2, 9, 4, 1});
    CPlainSelectable selectable(1, simulation(), 1, item->getId());
    selectable.setCanCalculateScalarExtreme(true);

    // Without a hole variable every point counts.
    SScalarExtreme all = selectable.getScalarExtreme(variable);
    EXPECT_EQ(all.m_dMin, -3.0);
    EXPECT_EQ(all.m_MinXYZ, DVector3D(1, 1.25, 1.5));
    EXPECT_EQ(all.m_MinIJK, IVector3D(2, 1, 1));
    EXPECT_EQ(all.m_dMax, 9.0);
    EXPECT_EQ(all.m_MaxIJK, IVector3D(1, 2, 1));
    EXPECT_EQ(all.m_nMinSelectableId, selectable.getSelectableId());

    // Points whose hole value is not exactly 1 are never extremes.
    const qint64 holes = addVariable(VariablePosition_Nodes, true);
    // The zeros take out entries 1 and 3, the old extremes -3 and 9. Of the remaining 5, 2, 4 and
    // 1, the minimum is the last entry, at (3, 2, 1), and the maximum the first. The hole variable
    // is not passed in; the search finds it by itself.
    setValues(item, holes, {1, 0, 1, 0, 1, 1});
    const SScalarExtreme kept = selectable.getScalarExtreme(variable);
    EXPECT_EQ(kept.m_dMin, 1.0);
    EXPECT_EQ(kept.m_MinXYZ, DVector3D(5, 5.25, 5.5));
    EXPECT_EQ(kept.m_MinIJK, IVector3D(3, 2, 1));
    EXPECT_EQ(kept.m_dMax, 5.0);
    EXPECT_EQ(kept.m_MaxIJK, IVector3D(1, 1, 1));
    // On a structured grid the place is given as IJK, and the single index stays at -1.
    EXPECT_EQ(kept.m_nMinIndex, -1);
    EXPECT_EQ(kept.m_nMaxIndex, -1);

    // The flag off, or no variable: nothing is searched.
    selectable.setCanCalculateScalarExtreme(false);
    EXPECT_FALSE(selectable.getScalarExtreme(variable).isValid());
    selectable.setCanCalculateScalarExtreme(true);
    const SScalarExtreme none = selectable.getScalarExtreme(-1);
    EXPECT_EQ(none.m_dMin, DBL_MAX);
    EXPECT_EQ(none.m_dMax, -DBL_MAX);
    // The selectable's own id is entered even when nothing was found, so the id is no sign of a
    // hit; isValid() or the range has to be asked.
    EXPECT_EQ(none.m_nMinSelectableId, selectable.getSelectableId());
}

TEST_F(ExtremeTest, ChildrenContributeUnderTheirOwnIds)
{
    CTestItem* parentItem = addItem();
    CTestItem* childItem = addItem();
    const qint64 variable = addVariable();
    setValues(parentItem, variable, {5, 3, 2, 9, 4, 1});
    setValues(childItem, variable, {2, 3, 3, 3, 3, 30});
    CPlainSelectable parent(1, simulation(), 1, parentItem->getId());
    CPlainSelectable child(1, simulation(), 1, childItem->getId());
    // Shares the child's item and so would find the same values; only the selectable id in the
    // result tells which of the two was counted.
    CPlainSelectable detached(1, simulation(), 1, childItem->getId());
    child.setCanCalculateScalarExtreme(true);
    detached.setCanCalculateScalarExtreme(true);
    child.setParentSelectable(&parent, false);
    detached.setParentSelectable(&parent, true);

    // Only the ordinary child counts while the parent's own grid is not searched.
    const SScalarExtreme children = parent.getScalarExtreme(variable);
    // The parent's own 1 is ignored while its flag is off, which leaves the child's 2 as the
    // minimum. The maximum 30 is the last of the six entries, hence (3, 2, 1).
    EXPECT_EQ(children.m_dMin, 2.0);
    EXPECT_EQ(children.m_dMax, 30.0);
    EXPECT_EQ(children.m_nMinSelectableId, child.getSelectableId());
    EXPECT_EQ(children.m_MaxIJK, IVector3D(3, 2, 1));

    // An own point lower than the child's minimum wins; the child's maximum stands.
    parent.setCanCalculateScalarExtreme(true);
    // Minimum and maximum are merged separately, so one record can name two holders: the parent's
    // 1 beats 2, while its 9 loses to the child's 30.
    const SScalarExtreme both = parent.getScalarExtreme(variable);
    EXPECT_EQ(both.m_dMin, 1.0);
    EXPECT_EQ(both.m_MinXYZ, DVector3D(5, 5.25, 5.5));
    EXPECT_EQ(both.m_nMinSelectableId, parent.getSelectableId());
    EXPECT_EQ(both.m_dMax, 30.0);
    EXPECT_EQ(both.m_nMaxSelectableId, child.getSelectableId());
}

TEST_F(ExtremeTest, CellValuesAreFoundAtCellCentres)
{
    CTestItem* item = addItem();
    const qint64 variable = addVariable(VariablePosition_CellCentres);
    // The 3 x 2 x 1 nodes enclose 2 x 1 x 1 cells, so there are two values. A centre is the mean
    // of the cell's nodes: nodes 0, 1, 3 and 4 average to point 2, nodes 1, 2, 4 and 5 to point 3.
    setValues(item, variable, {4, -2}, IVector3D(2, 1, 1));
    CPlainSelectable selectable(1, simulation(), 1, item->getId());
    selectable.setCanCalculateScalarExtreme(true);
    const SScalarExtreme extreme = selectable.getScalarExtreme(variable);
    EXPECT_EQ(extreme.m_dMin, -2.0);
    EXPECT_EQ(extreme.m_MinIJK, IVector3D(2, 1, 1));
    EXPECT_EQ(extreme.m_MinXYZ, DVector3D(3, 3.25, 3.5));
    EXPECT_EQ(extreme.m_dMax, 4.0);
    EXPECT_EQ(extreme.m_MaxXYZ, DVector3D(2, 2.25, 2.5));
}

TEST_F(ExtremeTest, MainSelectablesOfferWhatTheirChildItemsCan)
{
    // Added directly and not through addItem(), as only flags and item links matter here and no
    // grid is read.
    CTestItem* parentItem = (*m_pSimulation)->add();
    CTestItem* childItem = (*m_pSimulation)->add();
    parentItem->addChild(childItem->getId(), false);
    CPlainSelectable parent(1, simulation(), 1, parentItem->getId(), true);
    CPlainSelectable child(1, simulation(), 1, childItem->getId(), true);
    child.setIsMainSelectable(true);
    // Only the child can do this. The parent's answer has to come through its item's child list to
    // that item's main selectable.
    child.setCanCalculatePlaneIntersection(true);

    // Not the main selectable: only the own flag counts.
    EXPECT_FALSE(parent.getCanAddToCoordinateSurface());
    parent.setIsMainSelectable(true);
    EXPECT_TRUE(parent.getCanAddToCoordinateSurface());
    // Each capability is looked up by itself, so the child's plane intersection does not make the
    // parent offer the other two.
    EXPECT_FALSE(parent.getCanAddToISOSurface());
    EXPECT_FALSE(parent.getCanAddToScalarExtreme());
    child.setCanCalculateISOSurface(true);
    EXPECT_TRUE(parent.getCanAddToISOSurface());

    // Items linked in a ring (as damaged bytes can make them) end the search.
    childItem->setParameter("#ChildIdList", QVector<long long>{parentItem->getId()}, QVector<long long>());
    // Asked for the one capability that neither has: a hit would stop the search early, whereas a
    // miss must follow the links from parent to child and back, and still end.
    EXPECT_FALSE(parent.getCanAddToScalarExtreme());

    // The item gone: false.
    CPlainSelectable orphan(1, simulation(), 1, 999, true);
    // Made the main selectable so that the search really goes on to look for item 999.
    orphan.setIsMainSelectable(true);
    EXPECT_FALSE(orphan.getCanAddToCoordinateSurface());
}
