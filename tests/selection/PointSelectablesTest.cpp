// Extreme-point, point-cloud and vertex selectables.

#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "framework/CPreferences.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CPointCloudSelectable.h"
#include "selection/CVertexSelectable.h"
#include "view/CPointCloudDrawable.h"
#include "view/CPointDrawable.h"

#include <cfloat>

namespace
{
// A registered subject whose extremes the test sets; counts the searches.
class CFixedExtreme : public CPlainSelectable
{
public:
    CFixedExtreme(qint64 simulationId, double minimum, double maximum)
        : CPlainSelectable(1, simulationId, 1, -1, true)
    {
        // The bounds are taken as given, even reversed ones: a minimum of 3.0 with a maximum of
        // 2.0 makes the record that the tests below use as an invalid subject.
        m_Extreme.m_dMin = minimum;
        m_Extreme.m_dMax = maximum;
        // Each location repeats its value on the x axis, so the marker's position alone tells
        // which extreme was chosen: a winning maximum of 7.0 puts it at (7, 0, 0).
        m_Extreme.m_MinXYZ = DVector3D(minimum, 0, 0);
        m_Extreme.m_MaxXYZ = DVector3D(maximum, 0, 0);
    }
    ~CFixedExtreme() override
    {
        // A test may already have taken the subject out of the manager, so only one that is still
        // found is removed here.
        if (SelectableManager()->isFound(this))
            SelectableManager()->removeSelectable(this, false);
    }
    SScalarExtreme getScalarExtreme(qint64) const override
    {
        ++m_nSearches;
        return m_Extreme;
    }

    SScalarExtreme m_Extreme;
    // Mutable because getScalarExtreme() is const; tests compare the count before and after a step
    // to see whether the subject was asked again.
    mutable int m_nSearches = 0;
};

class PointSelectablesTest : public CGridFixture
{
protected:
    // A named variable of the simulation.
    qint64 namedVariable(const QString& name)
    {
        const qint64 id = addVariable();
        VariableManager()->getVariable(id)->setName(name);
        return id;
    }
};
} // namespace

TEST_F(PointSelectablesTest, NewExtremePointShowsNothing)
{
    // No variable and no subject are set, so the texts fall back to their placeholders, the marker
    // is masked and the index of the winning subject is -1.
    CExtremePointSelectable point(1, simulation(), 1, -1, false);
    EXPECT_EQ(point.getColumnText(0), "MIN(Not Set)");
    EXPECT_EQ(point.getColumnText(1), "-");
    EXPECT_EQ(point.getStatusbarString(), "MIN(Not Set) -");
    EXPECT_EQ(point.getColumnCount(), 2);
    EXPECT_EQ(point.getBaseMask(), 4);
    EXPECT_EQ(point.getExtremeKind(), 2);
    EXPECT_TRUE(point.getMarker()->getIsMasked());
    EXPECT_EQ(point.getExtremeIndex(), -1);
}

TEST_F(PointSelectablesTest, ValuesAreShownWithSixDigits)
{
    const qint64 pressure = namedVariable("Pressure");
    // Six significant digits, not six decimals: 1.234567e-05 has seven digits and is rounded to
    // 1.23457e-05, while 101325.0 fits exactly and loses its fraction.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{101325.0, "101325"}, {1.234567e-05, "1.23457e-05"}, {-2.5, "-2.5"}};
    for (const auto& c : cases) {
        // The maximum is one higher than the minimum, so showing the wrong end of the range would
        // fail the text and the marker checks alike.
        CFixedExtreme subject(simulation(), c.value, c.value + 1);
        CExtremePointSelectable point(1, simulation(), 1, -1, false);
        point.setExtremeVariable(pressure);
        point.addSubjectId(subject.getSelectableId());
        EXPECT_EQ(point.getColumnText(0), "MIN(Pressure)");
        EXPECT_EQ(point.getColumnText(1), c.text);
        EXPECT_FALSE(point.getMarker()->getIsMasked());
        EXPECT_EQ(point.getMarker()->getXYZ(), DVector3D(c.value, 0, 0));
    }
}

TEST_F(PointSelectablesTest, TheFirstSubjectWinsATieAndDeletionsMoveTheMarker)
{
    CFixedExtreme first(simulation(), 1.0, 5.0);
    CFixedExtreme second(simulation(), 1.0, 7.0);
    CFixedExtreme invalid(simulation(), 3.0, 2.0);
    // On the heap, unlike the others, so that the test can destroy it midway; its destructor then
    // unregisters it while the point still lists it.
    CFixedExtreme* third = new CFixedExtreme(simulation(), 2.0, 6.0);
    CExtremePointSelectable point(1, simulation(), 1, -1, false);
    // Positions in this list are what getExtremeIndex() returns: invalid 0, first 1, second 2,
    // third 3. The minimum 1.0 is shared by first and second, and the earlier position 1 is kept.
    point.setSubjectIdList({invalid.getSelectableId(), first.getSelectableId(), second.getSelectableId(),
                            third->getSelectableId()});
    // An id that is already listed is not added again, so the size stays 4.
    point.addSubjectId(first.getSelectableId());
    EXPECT_EQ(point.getSubjectIdList().size(), 4);
    EXPECT_EQ(point.getExtremeIndex(), 1);

    // The operator moves the marker without a new search.
    const int searches = first.m_nSearches;
    // The point still holds both ends of each subject's range from the earlier search, so it can
    // pick the largest maximum, 7.0 of second, without asking again.
    point.setExtremeOperator(Extreme_Maximum);
    EXPECT_EQ(first.m_nSearches, searches);
    EXPECT_EQ(point.getExtremeIndex(), 2);
    EXPECT_EQ(point.getMarker()->getXYZ(), DVector3D(7, 0, 0));
    EXPECT_EQ(point.getColumnText(0), "MAX(Not Set)");

    // Without second the list closes up and third moves from position 3 to 2. The index therefore
    // reads 2 as before, and only the marker, now at 6 instead of 7, shows that the winner
    // changed.
    SelectableManager()->removeSelectable(&second, false);
    EXPECT_EQ(point.getExtremeIndex(), 2);
    EXPECT_EQ(point.getMarker()->getXYZ(), DVector3D(6, 0, 0));
    delete third;
    // Only the invalid subject is left, and its reversed range 3.0 to 2.0 cannot win, so the point
    // is back to no winner.
    SelectableManager()->removeSelectable(&first, false);
    EXPECT_EQ(point.getExtremeIndex(), -1);
    EXPECT_TRUE(point.getMarker()->getIsMasked());

    // A changed subject is searched again.
    point.setSubjectIdList({invalid.getSelectableId()});
    invalid.m_Extreme.m_dMax = 4.0;
    // Changing the record alone tells the point nothing; this call announces it. The range 3.0 to
    // 4.0 is now valid, and as the operator is still the maximum, the value is 4.0.
    SelectableManager()->updateSelectable(&invalid);
    EXPECT_EQ(point.getExtremeValue(), 4.0);
}

TEST_F(PointSelectablesTest, TheWinnersIndexAndHolderFollowTheOperator)
{
    CFixedExtreme first(simulation(), 1.0, 5.0);
    CFixedExtreme second(simulation(), 2.0, 7.0);
    // Only the side on which each subject wins is filled in: first has the lowest minimum, second
    // the highest maximum. The ids 41 and 42 are set by hand to show that the holder comes from
    // the winner's record.
    first.m_Extreme.m_MinIJK = IVector3D(1, 2, 3);
    first.m_Extreme.m_nMinSelectableId = 41;
    second.m_Extreme.m_MaxIJK = IVector3D(4, 5, 6);
    second.m_Extreme.m_nMaxSelectableId = 42;
    CExtremePointSelectable point(1, simulation(), 1, -1, false);
    // Without a winner: the empty record's entries.
    EXPECT_EQ(point.getExtremeIJK(), IVector3D(0, 0, 0));
    EXPECT_EQ(point.getExtremeSelectableId(), -1);

    point.setSubjectIdList({first.getSelectableId(), second.getSelectableId()});
    EXPECT_EQ(point.getExtremeIJK(), IVector3D(1, 2, 3));
    EXPECT_EQ(point.getExtremeSelectableId(), 41);
    point.setExtremeOperator(Extreme_Maximum);
    EXPECT_EQ(point.getExtremeIJK(), IVector3D(4, 5, 6));
    EXPECT_EQ(point.getExtremeSelectableId(), 42);
}

TEST_F(PointSelectablesTest, DisplayBytesAndDuplicatesKeepSubjectsVariableAndOperator)
{
    const qint64 pressure = namedVariable("Pressure");
    CFixedExtreme subject(simulation(), 1.0, 5.0);
    CExtremePointSelectable point(1, simulation(), 1, -1, true);
    point.setExtremeVariable(pressure);
    point.setExtremeOperator(Extreme_Maximum);
    point.addSubjectId(subject.getSelectableId());
    const QByteArray bytes = point.saveDispToByteArray();

    // The second argument, 42, does not become the duplicate's item id, which reads -1.
    std::unique_ptr<ISelectable> copy(point.createDuplicate(1, 42));
    auto* duplicate = dynamic_cast<CExtremePointSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->getItemId(), -1);
    EXPECT_EQ(duplicate->getSubjectIdList(), QVector<qint64>{subject.getSelectableId()});
    EXPECT_EQ(duplicate->getExtremeVariable(), pressure);
    EXPECT_EQ(duplicate->getExtremeOperator(), Extreme_Maximum);
    EXPECT_EQ(duplicate->getColumnText(1), "5");
    // The unique_ptr owns the duplicate, so the manager has to let go of it without deleting it.
    SelectableManager()->removeSelectable(duplicate, false);

    // Damaged bytes change nothing.
    CExtremePointSelectable other(1, simulation(), 1, -1, false);
    // Two bytes short is enough for the load to fail, and it must do so before any member is set:
    // a half-read point would have a variable or subjects here.
    EXPECT_FALSE(other.loadDispFromByteArray(bytes.left(bytes.size() - 2), 1.7));
    EXPECT_TRUE(other.getSubjectIdList().isEmpty());
    EXPECT_EQ(other.getExtremeVariable(), -1);
    SelectableManager()->removeSelectable(&point, false);
}

TEST_F(PointSelectablesTest, ARemovedVariableLeavesItsExtremePointsWithoutOneThoughANewVariableTakesItsId)
{
    const qint64 pressure = namedVariable("Pressure");
    const qint64 density = namedVariable("Density");
    CFixedExtreme subject(simulation(), 1.0, 5.0);
    CExtremePointSelectable of(1, simulation(), 1, -1, true);
    CExtremePointSelectable other(1, simulation(), 1, -1, true);
    of.setExtremeVariable(density);
    other.setExtremeVariable(pressure);
    // Both points watch the same subject and differ only in their variable, so the removal below
    // must tell them apart by variable id.
    for (CExtremePointSelectable* point : {&of, &other})
        point->addSubjectId(subject.getSelectableId());
    EXPECT_EQ(of.getColumnText(0), "MIN(Density)");

    VariableManager()->removeVariable(density);
    EXPECT_EQ(of.getExtremeVariable(), -1);
    EXPECT_EQ(of.getColumnText(0), "MIN(Not Set)");
    EXPECT_EQ(other.getExtremeVariable(), pressure);
    EXPECT_EQ(other.getColumnText(0), "MIN(Pressure)");
    // The next variable may get the removed one's id; the point does not take it up.
    EXPECT_EQ(namedVariable("Speed"), density);
    // A point that had kept the old id would now read MIN(Speed).
    EXPECT_EQ(of.getColumnText(0), "MIN(Not Set)");
    SelectableManager()->removeSelectable(&of, false);
    SelectableManager()->removeSelectable(&other, false);
}

TEST_F(PointSelectablesTest, PointCloudKeepsFlaggedPoints)
{
    const QVector<DVector3D> points = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(2, 0, 0),
                                       DVector3D(3, 0, 0), DVector3D(4, 0, 0)};
    CPointCloudSelectable cloud(1, simulation(), 1, -1, points, false);
    EXPECT_EQ(cloud.getColumnCount(), 0);
    EXPECT_EQ(cloud.getStatusbarString(), "");
    EXPECT_EQ(cloud.getColumnText(0), "");
    EXPECT_EQ(cloud.getWireframeColor(), QColor(Qt::gray));
    EXPECT_EQ(cloud.getLineThickness(), Preferences()->m_dLineThickness);
    EXPECT_EQ(cloud.getXYZList(), points);
    // Flags go with the points by position, so the points at 0, 2 and 4 stay.
    cloud.setXYZList(points, {true, false, true, false, true});
    EXPECT_EQ(cloud.getXYZList(), (QVector<DVector3D>{points.at(0), points.at(2), points.at(4)}));
    // Missing flags count as false.
    cloud.setXYZList(points, {true, true});
    // Two flags for five points: the first two are kept and the other three dropped.
    EXPECT_EQ(cloud.getXYZList().size(), 2);

    cloud.setStatusbarString("Cut");
    cloud.setWireframeColor(Qt::red, false);
    std::unique_ptr<ISelectable> copy(cloud.createDuplicate(2, -1));
    auto* duplicate = dynamic_cast<CPointCloudSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->getXYZList(), cloud.getXYZList());
    EXPECT_EQ(duplicate->getWireframeColor(), QColor(Qt::red));
    // The qualified call skips any override and reads the text held by CSelectable itself. The
    // colour and the points went into the duplicate, but the text "Cut" did not.
    EXPECT_EQ(duplicate->CSelectable::getStatusbarString(), "");
    SelectableManager()->removeSelectable(duplicate, false);
}

TEST_F(PointSelectablesTest, VertexStoresItsPointAndMovesTheMarker)
{
    CTestItem* item = addItem(IVector3D());
    CVertexSelectable vertex(1, simulation(), 1, item->getId(), false);
    EXPECT_EQ(vertex.getXYZ(), DVector3D());
    // Storing the origin changes no visible value, yet it must still create the parameter, as the
    // name list shows next.
    vertex.setXYZ(DVector3D());
    EXPECT_TRUE(vertex.getDVector3DParameterNameList(QString()).contains("XYZ"));
    vertex.setXYZ(DVector3D(1, 2, 3));
    EXPECT_EQ(vertex.getXYZ(), DVector3D(1, 2, 3));
    std::unique_ptr<ISelectable> copy(vertex.createDuplicate(2, item->getId()));
    auto* duplicate = dynamic_cast<CVertexSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->getXYZ(), DVector3D(1, 2, 3));
    SelectableManager()->removeSelectable(duplicate, false);
    // These coordinates read back as the origin and not as the (1, 2, 3) stored before.
    vertex.setXYZ(DVector3D(999999, 999999, 999999));
    EXPECT_EQ(vertex.getXYZ(), DVector3D());
}
