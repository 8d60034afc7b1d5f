// The coordinate surface dock: opening writes nothing, the range and the
// value, normals typed, along axes and through picked points, drops from the
// items panel, removing rows as one undo step, closing and view switches, and
// the line thickness.

#include "ui/postdocks/CPostDockFixture.h"

#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/widgets/CSingleSlider.h"
#include "ui/widgets/CTableWidget.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// Puts a coordinate surface and its dock on top of two blocks whose x ranges do not overlap. Tests
// act as the user through the dock's slots, actions and named child fields, then read the outcome
// from the surface's plane intersector. The surface starts without subjects and the dock without a
// surface, so a test calls open() before it edits.
class CoordinateSurfaceDockTest : public CPostDockFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: it replaces the simulation, and simulation() below must give the new
        // id.
        CPostDockFixture::SetUp();
        // Two unit-spaced blocks: x from 0 to 2, and from 10 to 12.
        m_pFirst = addShape(IVector3D(3, 3, 3));
        // The offset moves the x nodes 0, 1, 2 to 10, 11, 12, so a range of 0 to 12 can only come
        // from both blocks together.
        m_pSecond = addShape(IVector3D(3, 3, 3), DVector3D(10, 0, 0));
        m_pSurface = std::make_unique<CCoordinateSurfaceSelectable>(2, simulation(), 1, -1, true);
        m_pDock = std::make_unique<CCoordinateSurfaceDataDock>();
        connectDeletions(m_pDock.get());
        // Records what the dock announces as click receiver. The lambda writes to m_Receivers,
        // which is declared after m_pDock and would be destroyed before it, so TearDown resets the
        // dock explicitly.
        QObject::connect(m_pDock.get(), &CDockWidget::SignalMouseClickReceiver,
                         [this](IMouseClickReceiver* receiver) { m_Receivers.append(receiver); });
    }
    void TearDown() override
    {
        // The dock goes first, so that the deletions of the surface and the blocks no longer reach
        // its slot. A test may already have reset the surface; a second reset does nothing.
        m_pDock.reset();
        m_pSurface.reset();
        CPostDockFixture::TearDown();
    }
    // Dereferences m_pSurface, so it must not be called once a test has reset the surface.
    CPlaneIntersector* cutter() const { return m_pSurface->getPlaneIntersector(); }
    // Gives null when no child has both this name and this type. text() and type() use the result
    // unchecked, so a misspelled name crashes the test instead of failing an expectation.
    template <class T = QLineEdit> T* child(const char* name) const { return m_pDock->findChild<T*>(name); }
    QString text(const char* name) const { return child(name)->text(); }
    // Types a text into a field and finishes editing.
    void type(const char* name, const QString& value)
    {
        // QLineEdit::setText() does not emit editingFinished, so the signal is sent by hand.
        // Setting a text alone therefore fills a field without committing it.
        child(name)->setText(value);
        emit child(name)->editingFinished();
    }
    void open() { m_pDock->SlotSelectableDoubleClicked(m_pSurface.get()); }
    QStringList rows() const
    {
        QStringList texts;
        const auto* table = child<CTableWidget>("m_pItemList");
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(table->item(row, 0) ? table->item(row, 0)->text() : QString("<none>"));
        return texts;
    }
    // Unlike rows(), this adds a null pointer for a row without an item. The table owns the items,
    // so the list is good only until the rows are filled again.
    QList<QTableWidgetItem*> tableItems() const
    {
        QList<QTableWidgetItem*> items;
        const auto* table = child<CTableWidget>("m_pItemList");
        for (int row = 0; row < table->rowCount(); ++row)
            items.append(table->item(row, 0));
        return items;
    }

    // Both point into m_Shapes, which owns the shapes; erasing an entry there leaves the pointer
    // dangling.
    CPlainSelectable* m_pFirst = nullptr;
    CPlainSelectable* m_pSecond = nullptr;
    std::unique_ptr<CCoordinateSurfaceSelectable> m_pSurface;
    std::unique_ptr<CCoordinateSurfaceDataDock> m_pDock;
    // Receivers in the order announced; a null entry means the dock has given the clicks back.
    QVector<IMouseClickReceiver*> m_Receivers;
};
} // namespace

TEST_F(CoordinateSurfaceDockTest, TheFormHasItsWidgetsAndStartsEmpty)
{
    EXPECT_EQ(m_pDock->objectName(), "CCoordinateSurfaceDataDock");
    EXPECT_EQ(m_pDock->windowTitle(), "Coordinate Surface: Not Selected");
    EXPECT_EQ(m_pDock->getDockArea(), Qt::RightDockWidgetArea);
    EXPECT_TRUE(m_pDock->getIsAvailable());
    EXPECT_FALSE(m_pDock->getIsBatchMode());
    // The lookup filters by class as well as by name, so a widget of another class under the right
    // name fails too.
    for (const char* name : {"b_pCoordinateXButton", "b_pCoordinateYButton", "b_pCoordinateZButton", "m_pCalcB",
                             "m_pCloseB"})
        EXPECT_TRUE(child<QPushButton>(name)) << name;
    for (const char* name : {"m_pXE", "m_pYE", "m_pZE", "m_pPlaneMinE", "m_pPlaneCurE", "m_pPlaneMaxE"})
        EXPECT_TRUE(child(name)) << name;
    EXPECT_FALSE(child("m_pPlaneMinE")->isEnabled());
    EXPECT_FALSE(child("m_pPlaneMaxE")->isEnabled());
    // Before any surface is open the limits read 0 and the value is blank, unlike an opened
    // surface without subjects, whose limits read 1 and 0.
    EXPECT_EQ(text("m_pPlaneMinE"), "0");
    EXPECT_EQ(text("m_pPlaneCurE"), "");
    EXPECT_EQ(text("m_pPlaneMaxE"), "0");
    auto* thickness = child<QDoubleSpinBox>("m_pLineThicknessCoordinateSurfaceE");
    // Stops here on null, because the lines below dereference the box.
    ASSERT_TRUE(thickness);
    EXPECT_EQ(thickness->decimals(), 1);
    EXPECT_EQ(thickness->minimum(), 0.1);
    EXPECT_EQ(thickness->maximum(), 10.0);
    EXPECT_EQ(child<CTableWidget>("m_pItemList")->horizontalHeaderItem(0)->text(), "Items");
    for (const char* name : {"actionModify_Items", "actionXPlane", "actionYPlane", "actionZPlane", "action3_Points"})
        EXPECT_TRUE(m_pDock->findChild<QAction*>(name)) << name;
}

TEST_F(CoordinateSurfaceDockTest, OpeningShowsTheComputedRangeAndTheStoredValueWithoutWriting)
{
    // Counts announcements of the manager, which would reveal a write made while opening.
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    // Without subjects the range is empty: (1, 0).
    open();
    EXPECT_EQ(m_pDock->windowTitle(), "Modify Coordinate Surface");
    EXPECT_TRUE(m_pDock->isEnabled());
    EXPECT_EQ(QStringList({text("m_pXE"), text("m_pYE"), text("m_pZE")}), QStringList({"1", "0", "0"}));
    // A minimum above the maximum is how the empty range appears in the fields.
    EXPECT_EQ(text("m_pPlaneMinE"), "1");
    EXPECT_EQ(text("m_pPlaneMaxE"), "0");
    EXPECT_EQ(text("m_pPlaneCurE"), "0");
    EXPECT_EQ(cutter()->getPlaneValue(), 0.0);
    // The stored range is still (-1, 1) while the fields show 1 and 0: the computed range is only
    // displayed.
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(-1, 1));
    EXPECT_TRUE(rows().isEmpty());

    // A value outside the subjects' range is shown as stored, on a widened slider.
    m_pDock->hideDock();
    cutter()->setSubjectIdList({m_pFirst->getSelectableId()});
    // 5 lies outside the block's x range of 0 to 2, so the dock has to choose between showing the
    // stored value and bounding it.
    cutter()->setPlane(DVector3D(1, 0, 0), 5.0);
    // Forgets what the direct edits above may have announced, so that the count covers the second
    // opening only.
    updates.clear();
    open();
    EXPECT_EQ(text("m_pPlaneMinE"), "0");
    EXPECT_EQ(text("m_pPlaneMaxE"), "2");
    EXPECT_EQ(text("m_pPlaneCurE"), "5");
    // The handle reaches 5 although the maximum field still reads 2; a slider limited to 0 to 2
    // could not show the stored value.
    EXPECT_EQ(child<CSingleSlider>("m_pPlaneSlider")->getHandleValue(0), 5.0);
    EXPECT_EQ(cutter()->getPlaneValue(), 5.0);
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(-1, 1));
    // In this dock's table the column text is followed by a space.
    EXPECT_EQ(rows(), QStringList({QString("Block%1 ").arg(m_pFirst->getItemId())}));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CoordinateSurfaceDockTest, NormalsComeFromAxesTypingAndThreePickedPoints)
{
    cutter()->setSubjectIdList({m_pFirst->getSelectableId()});
    // -3 is below any coordinate of the block, so the click on "Y" has to move it: bounded into 0
    // to 2 it becomes 0.
    cutter()->setPlane(DVector3D(1, 0, 0), -3.0);
    open();

    // "Y" bounds the value into the subjects' range along y and stores both.
    child<QPushButton>("b_pCoordinateYButton")->click();
    EXPECT_EQ(cutter()->getPlaneNormal(), DVector3D(0, 1, 0));
    EXPECT_EQ(cutter()->getPlaneValue(), 0.0);
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(0, 2));
    EXPECT_EQ(text("m_pPlaneCurE"), "0");

    // Typed normals stay as typed; unreadable, non-finite and zero normals change nothing.
    struct SCase
    {
        QStringList typed;
        DVector3D normal;
    };
    // The cases share one surface and build on each other. The first sets (0, 0, 2), the five
    // refused ones must leave it, and the last shows that a valid normal is still taken
    // afterwards. The length is kept: (0, 0, 2) is not scaled to (0, 0, 1).
    const SCase cases[] = {
        {{"0", "0", "2"}, DVector3D(0, 0, 2)},   {{"0", "nan", "1"}, DVector3D(0, 0, 2)},
        {{"inf", "0", "1"}, DVector3D(0, 0, 2)}, {{"0", "", "1"}, DVector3D(0, 0, 2)},
        {{"1 2", "0", "1"}, DVector3D(0, 0, 2)}, {{"0", "0", "0"}, DVector3D(0, 0, 2)},
        {{"1", "1", "0"}, DVector3D(1, 1, 0)},
    };
    for (const SCase& c : cases) {
        // X and Y are filled silently; finishing Z then commits all three fields together.
        child("m_pXE")->setText(c.typed.at(0));
        child("m_pYE")->setText(c.typed.at(1));
        type("m_pZE", c.typed.at(2));
        EXPECT_EQ(cutter()->getPlaneNormal(), c.normal) << c.typed.join(' ').toStdString();
    }
    // The same normal typed again announces nothing.
    child("m_pXE")->setText("0");
    child("m_pYE")->setText("0");
    type("m_pZE", "2");
    ASSERT_EQ(cutter()->getPlaneNormal(), DVector3D(0, 0, 2));
    // Created after the normal is back at (0, 0, 2), so that only the repeated commits below are
    // counted.
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    // Finishing any of the three fields can commit the normal, so each is tried.
    for (const char* name : {"m_pXE", "m_pYE", "m_pZE"})
        emit child(name)->editingFinished();
    EXPECT_EQ(updates.count(), 0);

    // Three picks set the unit normal through them; the third ends picking.
    m_pDock->findChild<QAction*>("action3_Points")->trigger();
    ASSERT_EQ(m_Receivers, QVector<IMouseClickReceiver*>({m_pDock.get()}));
    // The picks span the edges (1, 0, 0) and (0, 1, 0), whose cross product is (0, 0, 1).
    m_pDock->handleMouseClick(DVector3D(0, 0, 0), IVector3D(1, 1, 1));
    m_pDock->handleMouseClick(DVector3D(1, 0, 0), IVector3D(1, 1, 1));
    // Still one entry after two picks: the dock keeps the clicks until it has its third point.
    EXPECT_EQ(m_Receivers.size(), 1);
    m_pDock->handleMouseClick(DVector3D(0, 1, 0), IVector3D(1, 1, 1));
    EXPECT_EQ(m_Receivers, QVector<IMouseClickReceiver*>({m_pDock.get(), nullptr}));
    EXPECT_EQ(QStringList({text("m_pXE"), text("m_pYE"), text("m_pZE")}), QStringList({"0", "0", "1"}));
    // The normal was (0, 0, 2) before, so the shorter one shows that picking stored its own
    // result.
    EXPECT_EQ(cutter()->getPlaneNormal(), DVector3D(0, 0, 1));

    // Points on one line give (0, 0, 0): shown, and the plane keeps its normal.
    m_pDock->findChild<QAction*>("action3_Points")->trigger();
    // The points (0, 0, 0), (1, 1, 0) and (2, 2, 0) give the parallel edges (1, 1, 0) and (2, 2,
    // 0), whose cross product is zero.
    for (double x : {0.0, 1.0, 2.0})
        m_pDock->handleMouseClick(DVector3D(x, x, 0), IVector3D());
    EXPECT_EQ(QStringList({text("m_pXE"), text("m_pYE"), text("m_pZE")}), QStringList({"0", "0", "0"}));
    EXPECT_EQ(cutter()->getPlaneNormal(), DVector3D(0, 0, 1));

    // Closing while picking gives the view's clicks back.
    m_Receivers.clear();
    m_pDock->findChild<QAction*>("action3_Points")->trigger();
    // No point has been picked yet, so the null receiver comes from closing and not from a
    // finished pick.
    m_pDock->hideDock();
    EXPECT_EQ(m_Receivers, QVector<IMouseClickReceiver*>({m_pDock.get(), nullptr}));
}

TEST_F(CoordinateSurfaceDockTest, TheValueFollowsTheSliderAndTypedValuesWidenIt)
{
    cutter()->setSubjectIdList({m_pFirst->getSelectableId()});
    cutter()->setPlane(DVector3D(1, 0, 0), 1.0);
    // Stored equal to the computed range, so that a later change by a typed value would show.
    cutter()->setPlaneRange(QPointF(0, 2));
    open();
    auto* slider = child<CSingleSlider>("m_pPlaneSlider");
    // Sends the signal directly, as a moved handle would, without depending on mouse positions.
    emit slider->Changed(1.5);
    EXPECT_EQ(cutter()->getPlaneValue(), 1.5);
    EXPECT_EQ(text("m_pPlaneCurE"), "1.5");

    type("m_pPlaneCurE", "7");
    EXPECT_EQ(cutter()->getPlaneValue(), 7.0);
    // 7 exceeds the block's maximum of 2, so the slider's upper end moves to it.
    EXPECT_EQ(slider->m_dMax, 7.0);
    EXPECT_EQ(text("m_pPlaneMinE"), "0");
    EXPECT_EQ(text("m_pPlaneMaxE"), "7");
    // Widening affects the slider and the maximum field; the range stored in the surface stays
    // that of the subjects.
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(0, 2));
    // Each refused text is tried while 7 is stored, so a fallback to 0 or to a limit would be
    // noticed.
    for (const char* refused : {"nan", "-inf", "", "2 3", "x"}) {
        type("m_pPlaneCurE", refused);
        EXPECT_EQ(cutter()->getPlaneValue(), 7.0) << refused;
    }
}

TEST_F(CoordinateSurfaceDockTest, OnlyDropsOfThisSimulationFromTheItemsPanelAddSubjects)
{
    open();
    const qint64 first = m_pFirst->getSelectableId();
    // Made without setCanCalculatePlaneIntersection(true), unlike the shapes of addShape().
    CPlainSelectable uncuttable(1, simulation(), 1, -1, true);
    struct SCase
    {
        std::unique_ptr<QMimeData> data;
        QVector<qint64> subjects;
    };
    // Each case gives the whole subject list expected after its drop. The refused drops come
    // first, while the list is empty; the last two are the same drop twice, and the second must
    // not add a duplicate.
    SCase cases[] = {
        {drop(simulation() + 1, {first}), {}},
        {drop(simulation(), {first}, 0), {}},
        {drop(simulation(), {}), {}},
        {drop(simulation(), {uncuttable.getSelectableId(), 4242}), {}},
        {drop(simulation(), {first}), {first}},
        {drop(simulation(), {first}), {first}},
    };
    // Taken by reference because the unique_ptr member makes a case impossible to copy.
    for (SCase& c : cases) {
        m_pDock->handleMimeData(-1, c.data.get());
        EXPECT_EQ(cutter()->getSubjectIdList(), c.subjects);
    }
    // A drop that adds a subject bounds the value into the new range.
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(0, 2));
    EXPECT_EQ(rows().size(), 1);
    // The selectable is a local, so it leaves the manager before it goes out of scope.
    SelectableManager()->removeSelectable(&uncuttable, false);
}

TEST_F(CoordinateSurfaceDockTest, RemovingRowsIsOneUndoStepAndTheLastRowEmptiesTheRange)
{
    cutter()->setSubjectIdList({m_pFirst->getSelectableId(), m_pSecond->getSelectableId()});
    cutter()->setPlane(DVector3D(1, 0, 0), 0.5);
    open();
    ASSERT_EQ(rows().size(), 2);
    // Both rows go in one call, which must give one undo step rather than one for each row.
    m_pDock->SlotDeleteItem(tableItems(), -1);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(cutter()->getSubjectIdList().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    // Bounding 0.5 into the empty range (1, 0) ends at its minimum, 1.
    EXPECT_EQ(cutter()->getPlaneValue(), 1.0);
    // An edit by the dock stores the empty range, whereas opening only displays it.
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(1, 0));
    EXPECT_EQ(text("m_pPlaneMinE"), "1");
    EXPECT_EQ(text("m_pPlaneMaxE"), "0");
    // Items that are no rows of the table remove nothing.
    cutter()->setSubjectIdList({m_pFirst->getSelectableId()});
    // The subject was set behind the dock's back; refreshing gives the table a real row that a
    // wrong removal could take.
    m_pDock->updateData();
    QTableWidgetItem stranger("x");
    m_pDock->SlotDeleteItem({&stranger}, -1);
    EXPECT_EQ(cutter()->getSubjectIdList(), QVector<qint64>{m_pFirst->getSelectableId()});
}

TEST_F(CoordinateSurfaceDockTest, AClosedSurfaceIsNotBroughtBackByAViewSwitch)
{
    open();
    m_pDock->setViewSimulationId(1, simulation());
    EXPECT_EQ(m_pDock->windowTitle(), "Modify Coordinate Surface");
    m_pDock->findChild<QPushButton*>("m_pCloseB")->click();
    // Leaving view 1 and returning would reopen the surface if the dock still remembered it after
    // Close.
    m_pDock->setViewSimulationId(2, simulation());
    m_pDock->setViewSimulationId(1, simulation());
    EXPECT_EQ(m_pDock->windowTitle(), "Coordinate Surface: Not Selected");
    // Its fields are disabled, its Close is not.
    EXPECT_FALSE(child("m_pXE")->isEnabled());
    EXPECT_FALSE(child<QWidget>("m_pItemList")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("m_pCloseB")->isEnabled());
    EXPECT_TRUE(m_pDock->getIsAvailable());
    // A simulation that is not open makes the dock unavailable.
    m_pDock->setViewSimulationId(1, simulation() + 7);
    EXPECT_FALSE(m_pDock->getIsAvailable());

    // Deleting a subject empties its row; deleting the open surface clears and closes the dock.
    m_pDock->setViewSimulationId(1, simulation());
    cutter()->setSubjectIdList({m_pFirst->getSelectableId()});
    open();
    EXPECT_EQ(rows().size(), 1);
    // Destroys the first shape, and its deletion signal reaches the open dock. m_pFirst dangles
    // from here on.
    m_Shapes.erase(m_Shapes.begin());
    EXPECT_TRUE(rows().isEmpty());
    // Checked before the surface goes, so that the hidden state below can only come from its
    // deletion. isHidden() asks for an explicit hide and works without a window on the screen.
    EXPECT_FALSE(m_pDock->isHidden());
    m_pSurface.reset();
    EXPECT_EQ(m_pDock->windowTitle(), "Coordinate Surface: Not Selected");
    EXPECT_TRUE(m_pDock->isHidden());
}

TEST_F(CoordinateSurfaceDockTest, TheLineThicknessIsShownWithoutWritingAndSetByTheUser)
{
    // Thicknesses the one-decimal box cannot show exactly stay as they are.
    m_pSurface->setLineThickness(4.04, false);
    // Later checks compare with what the surface reports, not with the literal 4.04.
    const double stored = m_pSurface->getLineThickness();
    auto* box = child<QDoubleSpinBox>("m_pLineThicknessCoordinateSurfaceE");
    open();
    // 4.04 rounds to 4.0 in the box. If filling the box wrote its value back, the surface would
    // lose the 0.04.
    EXPECT_EQ(box->value(), 4.0);
    EXPECT_EQ(m_pSurface->getLineThickness(), stored);
    m_pSurface->setLineThickness(7.77, false);
    const double changed = m_pSurface->getLineThickness();
    // The same check for a refresh of an open dock: 7.77 is shown as 7.8 and stays unrounded in
    // the surface.
    m_pDock->UpdateLineThicknessInCoordinateSurfaceDataDock();
    EXPECT_EQ(box->value(), 7.8);
    EXPECT_EQ(m_pSurface->getLineThickness(), changed);
    // The user's value is set on the surface, without an undo step.
    box->setValue(6.5);
    EXPECT_EQ(m_pSurface->getLineThickness(), 6.5);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CoordinateSurfaceDockTest, ModifyItemsReplacesTheSubjectsWithTheCheckedOnes)
{
    open();
    // The answer must be set up before the action, because the dialog is run and answered inside
    // trigger().
    TestPrompt().answerDialog([](QDialog* dialog) {
        // Checks every entry of the tree, at whatever level it stands, so both blocks end up
        // chosen.
        for (QTreeWidgetItemIterator it(dialog->findChild<QTreeWidget*>("m_pTreeWidget")); *it; ++it)
            (*it)->setCheckState(0, Qt::Checked);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    m_pDock->findChild<QAction*>("actionModify_Items")->trigger();
    ASSERT_EQ(TestPrompt().lastCall().kind, "dialog");
    EXPECT_EQ(TestPrompt().lastCall().title, "Modify Coordinate Surface");
    EXPECT_EQ(cutter()->getSubjectIdList(),
              QVector<qint64>({m_pFirst->getSelectableId(), m_pSecond->getSelectableId()}));
    EXPECT_EQ(rows().size(), 2);
    // Both blocks span x from 0 to 12.
    EXPECT_EQ(cutter()->getPlaneRange(), QPointF(0, 12));
    // The table's right button offers the action.
    m_pDock->SlotMouseRelease(Qt::RightButton, -1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Modify Items"}));
}
