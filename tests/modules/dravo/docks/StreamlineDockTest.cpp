// The streamline dock on a Dravo simulation with zones on grid files: opening
// writes nothing, typed and picked seeds, removal, the integration direction
// as one undo step, the seeding pages and their previews, and deletion.

#include "modules/dravo/CDravoGridShellFixture.h"

#include "common/QtPrinters.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/docks/CStreamlineDataDock.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "ui/widgets/CRangeSlider.h"
#include "view/CCurveDrawable.h"
#include "view/CSurfaceDrawable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include <memory>

namespace
{
// Drives a CStreamlineDataDock without a main window, by setting its child widgets by object name
// and emitting the signals a user's input would cause. SetUp builds the dock and makes the
// connections it depends on, open() gives it a new streamline of view 1, and each test then
// compares the widgets, the preview drawables and the streamline's stored seeds. The path checked
// is field to dock to streamline, and back again after an undo or a deletion. Requests for mouse
// clicks collect in m_Receivers, where a null entry means the dock has given the clicks back.
class StreamlineDockTest : public CDravoGridShellFixture
{
protected:
    void SetUp() override
    {
        CDravoGridShellFixture::SetUp();
        qRegisterMetaType<ISelectable*>();
        m_pDock = std::make_unique<CStreamlineDataDock>();
        // Deletions reach the dock only through this connection. Without it the dock would keep
        // its pointer to a streamline that is gone, and the deletion test would fail.
        QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, m_pDock.get(),
                         &CDockWidget::SlotSelectableDeleted);
        QObject::connect(m_pDock.get(), &CDockWidget::SignalMouseClickReceiver,
                         [this](IMouseClickReceiver* receiver) { m_Receivers.append(receiver); });
    }
    void TearDown() override
    {
        // The dock goes before the streamlines: destroying it ends its connections, so the
        // deletions below no longer signal into it. Both must be gone before the base fixture
        // takes the simulation down.
        m_pDock.reset();
        for (CStreamlineSelectable* streamline : m_pSimulation->getStreamlineList(1))
            delete streamline;
        CDravoGridShellFixture::TearDown();
    }
    // A streamline of view 1, opened in the dock.
    CStreamlineSelectable* open()
    {
        // createStreamline returns an id, which the selectable manager turns into the object. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value,
        // so after a failure a null still goes on to the dock.
        auto* streamline = dynamic_cast<CStreamlineSelectable*>(
            SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createStreamline(1, false)));
        EXPECT_TRUE(streamline);
        m_pDock->SlotSelectableDoubleClicked(streamline);
        return streamline;
    }
    // Finds a widget by object name and type, and gives null when either does not match. The
    // callers use the result unchecked, so renaming a widget of the dock crashes these tests
    // instead of failing them.
    template <class T> T* child(const char* name) const { return m_pDock->findChild<T*>(name); }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    void type(const char* name, const QString& text)
    {
        // setText does not emit editingFinished, so the signal is sent by hand. This needs neither
        // a shown window nor keyboard focus.
        field(name)->setText(text);
        emit field(name)->editingFinished();
    }
    void enter(const char* name, const QString& text)
    {
        field(name)->setText(text);
        // Only returnPressed is sent here, while a real Return key in a line edit also finishes
        // the edit. A handler connected to editingFinished is therefore not run by this helper.
        emit field(name)->returnPressed();
    }
    QStringList rows() const
    {
        QStringList texts;
        const auto* table = child<QTableWidget>("m_pSeedTable");
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(table->item(row, 0)->text());
        return texts;
    }
    // The combo box signals only when its index changes, so choosing the page already shown does
    // nothing.
    void method(int index) { child<QComboBox>("m_pSeedMethodCB")->setCurrentIndex(index); }

    std::unique_ptr<CStreamlineDataDock> m_pDock;
    // Every receiver the dock announced, in order, nulls included. The pointers are only compared,
    // never used.
    QVector<IMouseClickReceiver*> m_Receivers;
};
} // namespace

TEST_F(StreamlineDockTest, OpeningShowsTheStreamlineAndWritesNothing)
{
    EXPECT_EQ(m_pDock->objectName(), "CStreamlineDataDock");
    EXPECT_EQ(m_pDock->windowTitle(), "Streamlines: Not Selected");
    CZone* zone = addGridZone(IVector3D(3, 3, 3));
    // Other selectables leave the dock alone.
    m_pDock->SlotSelectableDoubleClicked(zone->getMainSelectable(1));
    EXPECT_EQ(m_pDock->windowTitle(), "Streamlines: Not Selected");

    // Built here instead of with open(), because the seed, the switch and the thickness must be
    // set before the dock first sees the streamline.
    auto* streamline = dynamic_cast<CStreamlineSelectable*>(
        SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createStreamline(1, false)));
    ASSERT_TRUE(streamline);
    streamline->addSeed(DVector3D(1, 2, 3));
    streamline->setShowSeeds(false);
    // 4.04 is finer than the thickness box shows: it reads 4.0. If loading the box wrote its value
    // back, the stored thickness would drop to 4.0, which the last check of this block would
    // catch.
    streamline->setLineThickness(4.04, false);
    const double thickness = streamline->getLineThickness();
    const QByteArray before = streamline->saveDispToByteArray();
    // The spy starts after the set-up calls, so an update counted here comes from the dock.
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    m_pDock->SlotSelectableDoubleClicked(streamline);
    // These two calls are further ways to refresh the dock, and they must be as free of writes as
    // the opening itself.
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    m_pDock->UpdateLineThicknessInStreamlineDataDock();
    EXPECT_EQ(m_pDock->windowTitle(), "Modify Streamline");
    EXPECT_EQ(rows(), QStringList{"(1, 2, 3)"});
    EXPECT_FALSE(child<QCheckBox>("m_pShowSeedsCB")->isChecked());
    EXPECT_EQ(child<QDoubleSpinBox>("m_pLineThicknessStreamLinesE")->value(), 4.0);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(streamline->saveDispToByteArray(), before);
    EXPECT_EQ(streamline->getLineThickness(), thickness);

    // The user's switches do reach it.
    child<QCheckBox>("m_pShowSeedsCB")->setChecked(true);
    EXPECT_TRUE(streamline->getShowSeeds());
    child<QDoubleSpinBox>("m_pLineThicknessStreamLinesE")->setValue(3.0);
    EXPECT_EQ(streamline->getLineThickness(), 3.0);
}

TEST_F(StreamlineDockTest, TypedAndPickedSeedsAreAddedAndSelectedRowsRemoved)
{
    CStreamlineSelectable* streamline = open();
    // Five of the ten texts are accepted. Missing coordinates become 0, so "7" gives (7, 0, 0),
    // and a second (1, 2, 3) is kept as a row of its own. The double blank, the fourth number, the
    // word, the empty text and the nan add no row.
    for (const char* text : {"0.5 0.5 0.5", "1,2,3", " 4 5 ", "7", "1, 2, 3", "1  2", "1 2 3 4", "x", "", "nan 0 0"})
        enter("m_pAddPointE", text);
    EXPECT_EQ(rows(), QStringList({"(0.5, 0.5, 0.5)", "(1, 2, 3)", "(4, 5, 0)", "(7, 0, 0)", "(1, 2, 3)"}));

    // Picking: the dock takes the view's clicks until the box is switched off.
    child<QCheckBox>("m_pChoosePointsB")->setChecked(true);
    EXPECT_EQ(m_Receivers, QVector<IMouseClickReceiver*>{m_pDock.get()});
    m_pDock->handleMouseClick(DVector3D(9, 8, 7), IVector3D(1, 1, 1));
    EXPECT_EQ(rows().last(), "(9, 8, 7)");
    child<QCheckBox>("m_pChoosePointsB")->setChecked(false);
    EXPECT_EQ(m_Receivers.last(), nullptr);
    // A click that still arrives after picking ended is ignored: the count stays at five typed
    // seeds and one picked.
    m_pDock->handleMouseClick(DVector3D(1, 1, 1), IVector3D(1, 1, 1));
    EXPECT_EQ(rows().size(), 6);

    // Rows 3 and 1 (counted from 1) selected in that order remove exactly those seeds.
    auto* table = child<QTableWidget>("m_pSeedTable");
    // Select adds to the existing selection, so the table has to start with none.
    table->clearSelection();
    // Indices 2 and 0 hold (4, 5, 0) and (0.5, 0.5, 0.5). Removing index 0 first would move (7, 0,
    // 0) into index 2, so a removal that ignored the shift would take the wrong seed.
    table->selectionModel()->select(table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    child<QPushButton>("m_pRemoveSeedB")->click();
    EXPECT_EQ(rows(), QStringList({"(1, 2, 3)", "(7, 0, 0)", "(1, 2, 3)", "(9, 8, 7)"}));
    EXPECT_EQ(streamline->getSeedList().size(), 4);

    // Closing while picking gives the clicks back.
    child<QCheckBox>("m_pChoosePointsB")->setChecked(true);
    // Drops the entry made by switching picking on, so that the list then shows exactly what
    // hideDock sends: one null.
    m_Receivers.clear();
    m_pDock->hideDock();
    EXPECT_EQ(m_Receivers, QVector<IMouseClickReceiver*>{nullptr});
    EXPECT_FALSE(child<QCheckBox>("m_pChoosePointsB")->isChecked());
}

TEST_F(StreamlineDockTest, TheIntegrationDirectionIsOneUndoStepPerChange)
{
    CStreamlineSelectable* streamline = open();
    auto* direction = child<QComboBox>("m_pIntegrationDirectionCB");
    const qint64 steps = m_pSimulation->getUndoCount();
    direction->setCurrentIndex(2);
    EXPECT_EQ(streamline->getParameterInt("IntegratorDirection", 0), 2);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    // Writing the stored direction again makes no step.
    emit direction->currentIndexChanged(2);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    direction->setCurrentIndex(1);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 2);

    m_pSimulation->undoAction();
    EXPECT_EQ(streamline->getParameterInt("IntegratorDirection", 0), 2);
    // The box still stands at 1 from the last change, so reading 2 afterwards shows that
    // updateData reloads it from the streamline.
    m_pDock->updateData();
    EXPECT_EQ(direction->currentIndex(), 2);
}

TEST_F(StreamlineDockTest, SegmentAndTubePagesPreviewAndAddTheirSeeds)
{
    CStreamlineSelectable* streamline = open();
    method(1);
    EXPECT_EQ(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    EXPECT_TRUE(m_pDock->getCurveDrawable()->getVisible());
    EXPECT_EQ(m_pDock->getCurveDrawable()->getXYZList(),
              QVector<DVector3D>({DVector3D(-100, 0, 0), DVector3D(100, 0, 0)}));
    type("m_pXStartE", "-50");
    EXPECT_EQ(m_pDock->getCurveDrawable()->getXYZList().first(), DVector3D(-50, 0, 0));

    // Return in the count shows the seed table, then adds the seeds.
    enter("m_pSegment_SeedingCountE", "3");
    EXPECT_EQ(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("m_pSeedMethodCB")->currentIndex(), 0);
    EXPECT_FALSE(m_pDock->getCurveDrawable()->getVisible());
    EXPECT_EQ(streamline->getSeedList(),
              QVector<DVector3D>({DVector3D(-50, 0, 0), DVector3D(25, 0, 0), DVector3D(100, 0, 0)}));

    method(2);
    EXPECT_EQ(m_pDock->getCurveDrawable()->getXYZList().size(), 360);
    // A zero normal changes nothing.
    type("m_pTubePlaneNormalE", "0 0 0");
    child<QPushButton>("m_pTubeAddSeedsB")->click();
    EXPECT_EQ(streamline->getSeedList().size(), 3);
    // Selects the tube page for the next step, whether or not the refused add left it.
    method(2);
    field("m_pTubePlaneNormalE")->setText("1 0 0");
    child<QPushButton>("m_pTubeAddSeedsB")->click();
    // The three segment seeds stay, and the tube adds five with its preset counts. The normal was
    // set without editingFinished.
    EXPECT_EQ(streamline->getSeedList().size(), 8);
    EXPECT_EQ(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

TEST_F(StreamlineDockTest, TheRectangleSpansTheZonesOfTheView)
{
    // Three nodes along each axis, one unit apart from 0, give the range 0 to 2 that the defaults
    // below come from.
    addGridZone(IVector3D(3, 3, 3));
    CStreamlineSelectable* streamline = open();
    method(3);
    // Zones from 0 to 2 on every axis: the middle half and the middle.
    EXPECT_EQ(field("m_pMDirectionStartE_2")->text(), "0.5");
    EXPECT_EQ(field("m_pMDirectionEndE_2")->text(), "1.5");
    EXPECT_EQ(field("m_pConstDirectionStartE")->text(), "0");
    EXPECT_EQ(field("m_pConstDirectionEndE")->text(), "2");
    EXPECT_EQ(field("m_pConstantDirE")->text(), "1");
    EXPECT_EQ(m_pDock->getCurveDrawable()->getXYZList(),
              QVector<DVector3D>({DVector3D(1.5, 0.5, 1), DVector3D(1.5, 1.5, 1), DVector3D(0.5, 1.5, 1),
                                  DVector3D(0.5, 0.5, 1)}));
    // 20 lies beyond the zones' end at 2, so the field is written back as the limit, with two
    // decimals. The start value 5 below is cut to 2 in the same way.
    type("m_pMDirectionEndE_2", "20");
    EXPECT_EQ(field("m_pMDirectionEndE_2")->text(), "2.00");
    type("m_pMDirectionStartE_2", "5");
    EXPECT_EQ(field("m_pMDirectionStartE_2")->text(), "2.00");
    type("m_pMDirectionStartE_2", "0");

    // Plane XZ: labels follow.
    child<QComboBox>("m_pChoosePlaneCB")->setCurrentIndex(1);
    EXPECT_EQ(child<QLabel>("m_pNDirectionT_2")->text(), "Z");
    EXPECT_EQ(child<QLabel>("m_pRectConstantT")->text(), "Y");
    field("m_pMDirectionStartE_2")->setText("0");
    field("m_pMDirectionEndE_2")->setText("2");
    field("m_pRectangleNRowsE")->setText("1");
    enter("m_pRectangleNColsE", "2");
    // Two columns over X from 0 to 2 step by 1 and leave out the end, giving 0 and 1. The single
    // row sits at the start of the Z range, still at its default 0.5, and Y is held at the middle,
    // 1.
    EXPECT_EQ(streamline->getSeedList(), QVector<DVector3D>({DVector3D(0, 1, 0.5), DVector3D(1, 1, 0.5)}));
    EXPECT_EQ(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

TEST_F(StreamlineDockTest, TheComputationalPlaneSeedsTheNodesOfTheZoneOfItsRow)
{
    // An item before the zone: the zone of row 0 is not item 1.
    addBody({});
    CZone* zone = addGridZone(IVector3D(9, 5, 3));
    // Guards the set-up: if the zone had id 1, a dock that took row + 1 for the item id would pass
    // unnoticed.
    ASSERT_NE(zone->getId(), 1);
    CStreamlineSelectable* streamline = open();
    method(4);
    auto* zones = child<QComboBox>("m_pCPZoneCB");
    ASSERT_EQ(zones->count(), 1);
    EXPECT_TRUE(m_pDock->getSurfaceDrawable()->getVisible());

    child<QComboBox>("m_pCPConstantDirectionCB")->setCurrentIndex(1);
    EXPECT_EQ(child<QSpinBox>("m_pCPConstantValueSB")->minimum(), 1);
    EXPECT_EQ(child<QSpinBox>("m_pCPConstantValueSB")->maximum(), 5);
    EXPECT_EQ(child<QSpinBox>("m_pCPConstantValueSB")->value(), 3);
    EXPECT_EQ(QStringList({child<QLabel>("m_pCPIncrementOneT")->text(), child<QLabel>("m_pCPIncrementTwoT")->text(),
                           child<QLabel>("m_pCPLimitOneT")->text(), child<QLabel>("m_pCPLimitTwoT")->text()}),
              QStringList({"Increment I", "Increment K", "Limit I", "Limit K"}));
    EXPECT_EQ(child<QSpinBox>("m_pCPIncrementOneSB")->value(), 9);
    EXPECT_EQ(child<QSpinBox>("m_pCPIncrementTwoSB")->value(), 3);
    EXPECT_EQ(child<QSpinBox>("m_pCPLimitOneUpperSB")->maximum(), 9);

    // A lower limit above the upper one writes the upper one back; the preview follows the limits.
    child<QSpinBox>("m_pCPLimitOneUpperSB")->setValue(6);
    child<QSpinBox>("m_pCPLimitOneLowerSB")->setValue(8);
    EXPECT_EQ(child<QSpinBox>("m_pCPLimitOneLowerSB")->value(), 6);
    EXPECT_EQ(m_pDock->getSurfaceDrawable()->getIJKMax(), IVector3D(6, 3, 3));
    EXPECT_EQ(m_pDock->getSurfaceDrawable()->getConstantDirection(), Direction_J);

    // Constant K = 2 with increments I 4 and J 2: nine nodes, whatever the limits.
    child<QComboBox>("m_pCPConstantDirectionCB")->setCurrentIndex(2);
    child<QSpinBox>("m_pCPConstantValueSB")->setValue(2);
    child<QSpinBox>("m_pCPIncrementOneSB")->setValue(4);
    child<QSpinBox>("m_pCPIncrementTwoSB")->setValue(2);
    child<QPushButton>("m_pCPAddSeedB")->click();
    // Node (i, j, k) of the zone's grid lies at (i - 1, j - 1, k - 1).
    EXPECT_EQ(streamline->getSeedList(),
              QVector<DVector3D>({DVector3D(0, 0, 1), DVector3D(0, 2, 1), DVector3D(0, 4, 1), DVector3D(4, 0, 1),
                                  DVector3D(4, 2, 1), DVector3D(4, 4, 1), DVector3D(8, 0, 1), DVector3D(8, 2, 1),
                                  DVector3D(8, 4, 1)}));
    EXPECT_EQ(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

TEST_F(StreamlineDockTest, ADeletedStreamlineIsNoLongerReached)
{
    CStreamlineSelectable* streamline = open();
    // Picking is left on so that the deletion also has to give the view's clicks back.
    child<QCheckBox>("m_pChoosePointsB")->setChecked(true);
    // Signals the deletion through the connection made in SetUp, and the dock drops the streamline
    // at once. TearDown deletes what the simulation still lists, so the streamline must have left
    // that list by then.
    delete streamline;
    EXPECT_FALSE(child<QComboBox>("m_pSeedMethodCB")->isEnabled());
    EXPECT_EQ(m_Receivers.last(), nullptr);
    // Every handler finds nothing to work on.
    enter("m_pAddPointE", "1 2 3");
    m_pDock->handleMouseClick(DVector3D(1, 1, 1), IVector3D());
    child<QDoubleSpinBox>("m_pLineThicknessStreamLinesE")->setValue(5.0);
    child<QPushButton>("m_pIntegrateB")->click();
    m_pDock->updateData();
    EXPECT_EQ(m_pDock->windowTitle(), "Streamlines: Not Selected");
    EXPECT_TRUE(rows().isEmpty());
}
