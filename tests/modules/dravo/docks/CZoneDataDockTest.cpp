// The zone dock on zones of a Dravo simulation: the frame (selections per
// simulation, hiding, deleted zones), loading with merged values, and the
// field editors with their undo steps.

#include "modules/dravo/CZoneDockFixture.h"

#include "common/CTestSimulation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QPushButton>


namespace
{
// Adds nothing to the shared fixture and gives these tests a suite name of their own.
class CZoneDataDockTest : public CZoneDockFixture
{
};
} // namespace

TEST_F(CZoneDataDockTest, AZoneWithoutKeysLoadsTheDefaultsAndItsFullName)
{
    CZone* a = zone("A");
    a->setPositionName("front");
    open({a});
    EXPECT_TRUE(m_pDock->isVisible());
    // The title joins the name and the position with " @ ". The name field below holds the name
    // alone.
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: A @ front"));
    EXPECT_EQ(w<QLineEdit>("m_pNameE")->text(), QString("A"));
    // A tolerance without a key is shown as an empty field, while the layers combo shows its
    // default of 2 as if it had been chosen.
    EXPECT_EQ(w<QLineEdit>("m_pToleranceE")->text(), QString());
    EXPECT_EQ(w<QComboBox>("m_pLayersCB")->currentText(), QString("2"));
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pSpatialOrderCB")),
              QStringList({"1st", "Upwind 2", "Upwind 3 Biased", "MP4", "MP5", "WENO5", "Default"}));
    EXPECT_EQ(w<QComboBox>("m_pSpatialOrderCB")->currentText(), QString("Default"));
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pBCDetectionCB")),
              QStringList({"Default", "Impermeable", "No Slip", "Disable"}));
    EXPECT_EQ(w<QComboBox>("m_pBCDetectionCB")->currentText(), QString("Default"));
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pSGSLengthCB")),
              QStringList({"SLA", "LSQ", "Omega", "Max", "Volume", "Default"}));
    EXPECT_EQ(w<QComboBox>("m_pSGSLengthCB")->currentText(), QString("Default"));
    EXPECT_EQ(w<QComboBox>("m_pMinimizationPriorityCB")->currentText(), QString("Default"));
    EXPECT_EQ(w<QComboBox>("m_pCutByBodiesCB")->currentText(), QString("Yes"));
    EXPECT_EQ(w<QComboBox>("m_pApplySurfaceCutCB")->currentText(), QString("Default"));
    EXPECT_EQ(w<QComboBox>("m_pMultigridDampCB")->currentText(), QString("Default"));
    // The spin box shows a word here, so its text is compared and not its number.
    EXPECT_EQ(w<QSpinBox>("m_pMultigridLevelE")->text(), QString("Default"));
    for (const char* name : {"m_pCropLimitIE", "m_pCropLimitJE", "m_pCropLimitKE"})
        EXPECT_EQ(w<QSpinBox>(name)->value(), 2);
    for (const char* name : {"m_pCropDirectionICB", "m_pGISWallDistanceCB"})
        EXPECT_EQ(w<QCheckBox>(name)->checkState(), Qt::Checked);
    EXPECT_EQ(w<QCheckBox>("m_pInnerInterpCB")->checkState(), Qt::Unchecked);
    EXPECT_EQ(w<QLineEdit>("m_pGridPathE")->text(), a->getGridAbsoluteFileName());
    auto* weights = w<QTableWidget>("m_pSuitabilityFunctionTable");
    // The weights do not share one default: row 2 starts at 1, row 1 at 0.
    EXPECT_EQ(weights->item(2, 0)->text(), QString("Max Diagonal"));
    EXPECT_EQ(weights->item(2, 1)->text(), QString("1"));
    EXPECT_EQ(weights->item(1, 1)->text(), QString("0"));
    // Loading wrote nothing.
    EXPECT_EQ(undo(), 0);
}

TEST_F(CZoneDataDockTest, SeveralZonesShowMergedValuesAndLoadingWritesNothing)
{
    CZone* a = zone("A");
    CZone* b = zone("B");
    a->setTolerance(0.5);
    b->setTolerance(0.7);
    // B stores neither this value nor the priority, so its defaults take part in the merge: 0
    // against 3 and 2 against 6. The combos must then show no entry, index -1.
    a->setZonalTurbulence(0);
    a->setMinimizationPriority(2);
    a->setPositionName("p");
    open({a, b});
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Multiple Selection"));
    EXPECT_EQ(w<QLineEdit>("m_pToleranceE")->text(), QString("-Multiple-"));
    EXPECT_EQ(w<QLineEdit>("m_pPositionE")->text(), QString("-Multiple-"));
    EXPECT_EQ(w<QLineEdit>("m_pGridPathE")->text(), QString("-Multiple-"));
    EXPECT_EQ(w<QComboBox>("m_pZonalTurbulenceCB")->currentIndex(), -1);
    EXPECT_EQ(w<QComboBox>("m_pMinimizationPriorityCB")->currentIndex(), -1);
    EXPECT_EQ(undo(), 0);
    // Setting a combo to -1 while loading could be mistaken for a user's choice and written back.
    // The zones must still hold their different values.
    EXPECT_EQ(a->getZonalTurbulence(), 0);
    EXPECT_EQ(b->getZonalTurbulence(), 3);
    EXPECT_EQ(b->getMinimizationPriority(), 6);

    // Once the two values agree, a reload replaces the merge text with the common number.
    b->setTolerance(0.5);
    m_pDock->updateData();
    EXPECT_EQ(w<QLineEdit>("m_pToleranceE")->text(), QString("0.5"));
}

TEST_F(CZoneDataDockTest, ANumberIsOneStepOverTheSelectedAndLinkedZones)
{
    CZone* a = zone("A");
    CZone* b = zone("B", "other.x");
    CZone* c = zone("C");
    // A and C are linked but C is not selected; B is selected but not linked. One edit has to
    // reach all three, B through the selection and C through the link.
    for (CZone* z : {a, c})
        z->setIsLinked(true);
    open({a, b});
    type("m_pToleranceE", "0.5");
    EXPECT_EQ(undo(), 1);
    for (CZone* z : {a, b, c})
        EXPECT_EQ(z->getTolerance(), 0.5) << z->getName(0).toStdString();
    // Leaving it as it is adds no step.
    type("m_pToleranceE", "0.5");
    EXPECT_EQ(undo(), 1);
    // The list includes the merge text itself, since leaving a merged field untouched must not
    // store it, and "1 2", which starts with a valid number but does not end there.
    for (const char* text : {"abc", "nan", "inf", "-Multiple-", "1 2"}) {
        type("m_pToleranceE", text);
        EXPECT_EQ(undo(), 1) << text;
    }
    m_pSimulation->undoAction();
    // Checks for missing keys and not for a value: undo must return the zones to having no
    // tolerance at all, not to one that equals the default.
    for (CZone* z : {a, b, c})
        EXPECT_FALSE(stored(z, "1D.Tolerance"));
    m_pSimulation->redoAction();
    // An empty field removes the key. The count of 2 is made up of the step brought back by the
    // redo and this removal.
    type("m_pToleranceE", "");
    EXPECT_FALSE(stored(a, "1D.Tolerance"));
    EXPECT_EQ(undo(), 2);
}

TEST_F(CZoneDataDockTest, TypedNumberTextsAreStoredAsTypedAndRefusalsPutTheStoredTextBack)
{
    CZone* a = zone("A");
    open({a});
    // This field is kept as text, so "1e-3" must come back exactly as typed and not be rewritten
    // as 0.001.
    type("m_pChimeraToleranceE", "1e-3");
    EXPECT_EQ(a->getChimeraTolerance(), QString("1e-3"));
    // A refused text is checked in two places: the zone keeps its value, and the field shows that
    // value again so that the screen does not contradict the model.
    for (const char* text : {"-1", "abc", "nan"}) {
        type("m_pChimeraToleranceE", text);
        EXPECT_EQ(a->getChimeraTolerance(), QString("1e-3")) << text;
        EXPECT_EQ(w<QLineEdit>("m_pChimeraToleranceE")->text(), QString("1e-3")) << text;
    }
    EXPECT_EQ(undo(), 1);
    // Zero is accepted although negative numbers are not, so the lower bound is inclusive.
    type("m_pChimeraToleranceE", "0");
    EXPECT_EQ(a->getChimeraTolerance(), QString("0"));
    type("m_pChimeraToleranceE", "");
    EXPECT_FALSE(stored(a, "1D.ChimeraTolerance"));
    // Follows the same rule as the tolerance above: the text is stored as typed and a negative
    // number leaves the old one in place.
    type("m_pFkValueE", "0.25");
    EXPECT_EQ(a->getFkValue(), QString("0.25"));
    type("m_pFkValueE", "-2");
    EXPECT_EQ(a->getFkValue(), QString("0.25"));
}

TEST_F(CZoneDataDockTest, CombosStoreTheirValuesWithTheirDefaults)
{
    CZone* a = zone("A");
    CZone* c = zone("C");
    a->setIsLinked(true);
    c->setIsLinked(true);
    open({a});
    w<QComboBox>("m_pLayersCB")->setCurrentIndex(0);
    // The fallback -5 is no valid entry, so reading 1 proves that the key was written and that the
    // result is not a default.
    EXPECT_EQ(a->getParameterInt("1D.Layers", -5), 1);
    EXPECT_EQ(c->getLayers(), 1);
    // Index 1 is two layers, the default, so choosing it removes the key. It still counts as an
    // undo step, because the zone went from 1 back to 2.
    w<QComboBox>("m_pLayersCB")->setCurrentIndex(1);
    EXPECT_FALSE(stored(a, "1D.Layers"));
    // The menu position is not the value: "Impermeable" stores 2.
    w<QComboBox>("m_pBCDetectionCB")->setCurrentIndex(1);
    EXPECT_EQ(a->getBCDetect(), 2);
    // Scope "ids": the zone itself, not its linked copy.
    w<QComboBox>("m_pZonalTurbulenceCB")->setCurrentIndex(0);
    EXPECT_EQ(a->getZonalTurbulence(), 0);
    EXPECT_EQ(c->getZonalTurbulence(), 3);
    w<QComboBox>("m_pChimeraModeCB")->setCurrentIndex(1);
    EXPECT_EQ(a->getChimeraMode(), 1);
    // Index 0 is "No". Besides storing the value, this must lock the table of excluded bodies,
    // which has no use when bodies do not cut the zone.
    w<QComboBox>("m_pCutByBodiesCB")->setCurrentIndex(0);
    EXPECT_FALSE(a->getCutByBodies());
    EXPECT_FALSE(w<QTableWidget>("m_pCutByBodiesTable")->isEnabled());
    w<QComboBox>("m_pApplySurfaceCutCB")->setCurrentIndex(0);
    // The chosen 0 must be present as a key. "Default" is a separate entry of this combo, so the
    // fallback would be returned if the choice had been dropped.
    EXPECT_EQ(a->getParameterInt("1D.SurfaceCut", -5), 0);
    w<QSpinBox>("m_pCropLimitJE")->setValue(7);
    EXPECT_EQ(c->getCropLimit(Direction_J), 7);
    // Eight changes make eight steps: two for the layers and one each for detection, turbulence,
    // chimera mode, cut by bodies, surface cut and crop limit. Reaching a linked zone adds none.
    EXPECT_EQ(undo(), 8);
}

TEST_F(CZoneDataDockTest, AClickOnAPartialBoxStoresTrueOnSelectedAndLinkedZones)
{
    CZone* a = zone("A");
    CZone* b = zone("B", "other.x");
    CZone* c = zone("C");
    a->setIsLinked(true);
    c->setIsLinked(true);
    // A alone allows it, which makes the merged box partial. C is linked to A but starts without
    // it, so the click has to change B and C.
    a->setAllowInnerInterp(true);
    open({a, b});
    auto* box = w<QCheckBox>("m_pInnerInterpCB");
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    for (CZone* z : {a, b, c})
        EXPECT_TRUE(z->getAllowInnerInterp());
    EXPECT_EQ(undo(), 1);
    // The box must go straight from checked to unchecked, without stopping at partial. Since false
    // is the default, clearing it removes the key.
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_FALSE(stored(b, "1D.AllowInnerInterp"));
}

TEST_F(CZoneDataDockTest, NamesRefuseControlCharactersAndEmptyText)
{
    CZone* a = zone("A");
    open({a});
    type("m_pNameE", "Wing");
    EXPECT_EQ(a->getName(0), QString("Wing"));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Wing"));
    // A line break and an empty name are both refused, and the field returns to the last accepted
    // name.
    for (const QString& text : {QString("bad\nname"), QString()}) {
        type("m_pNameE", text);
        EXPECT_EQ(a->getName(0), QString("Wing"));
        EXPECT_EQ(w<QLineEdit>("m_pNameE")->text(), QString("Wing"));
    }
    type("m_pPositionE", "aft");
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Wing @ aft"));
    // Unlike the name, the position may be empty; the zone then simply has none.
    type("m_pPositionE", "");
    EXPECT_EQ(a->getPositionName(), QString());
    // The steps are the rename, the position and its removal. The two refused names add nothing.
    EXPECT_EQ(undo(), 3);
}

TEST_F(CZoneDataDockTest, EachSimulationKeepsItsSelectionUntilTheDockIsClosed)
{
    CZone* a = zone("A");
    auto* other = new CDravoSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    other->createItem(ItemTypeZone, 0, false, -1, 1, 0);
    CItem* b = other->getItem(1, -1);
    b->setName("B", 0);
    b->createSelectable(-1);

    open({a});
    // The other simulation has no selection yet, so the dock stays open with its fields disabled
    // and does not carry zone A over.
    m_pDock->setViewSimulationId(1, otherId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Not Selected"));
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_FALSE(w<QLineEdit>("m_pNameE")->isEnabled());
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: A"));

    // Closing drops only the current simulation's selection.
    w<QPushButton>("m_pCloseB")->click();
    EXPECT_FALSE(m_pDock->isVisible());
    // The double-click comes from the other simulation, so the dock has to change to it before
    // showing B.
    m_pDock->SlotSelectableDoubleClicked(b->getMainSelectable(1));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: B"));
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    // A's selection was dropped by the close button, and B's is still there when the view returns
    // to its simulation.
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Not Selected"));
    m_pDock->setViewSimulationId(1, otherId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: B"));

    // Another module's simulation hides the dock; coming back does not show it.
    auto* foreign = new CTestSimulation(2);
    const qint64 foreignId = SimulationManager()->addSimulation(foreign, 1);
    m_pDock->setViewSimulationId(1, foreignId);
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_FALSE(m_pDock->getIsAvailable());
    // A double-click on a valid zone must not open the dock while the view shows a simulation of
    // another module.
    m_pDock->SlotSelectableDoubleClicked(a->getMainSelectable(1));
    EXPECT_FALSE(m_pDock->isVisible());
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    EXPECT_FALSE(m_pDock->isVisible());
    // The simulations added here are taken out of the shared manager again, so that they do not
    // outlive the test.
    SimulationManager()->removeSimulation(foreignId, 1);
    SimulationManager()->removeSimulation(otherId, 1);
}

TEST_F(CZoneDataDockTest, MixedListsAndOtherMasksChangeNothing)
{
    CZone* a = zone("A");
    CZone* b = zone("B");
    open({a});
    // A selectable with mask 16 that carries the id of zone B. The id alone would name a real
    // zone, so the dock has to look at the mask too.
    auto* patch = selectDouble(16, b->getId());
    // One unsuitable entry rejects the whole list: B's own main selectable is in it, yet the
    // selection stays on A.
    m_pDock->SlotSelectableDoubleClicked(QVector<ISelectable*>{b->getMainSelectable(1), patch});
    m_pDock->SlotSelectableDoubleClicked(patch);
    EXPECT_EQ(m_pDock->getSelectedItemIds(), QVector<qint64>{a->getId()});
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: A"));
}

TEST_F(CZoneDataDockTest, DeletedZonesLeaveTheSelection)
{
    CZone* a = zone("A");
    CZone* b = zone("B");
    CZone* c = zone("C");
    open({a, b, c});
    // The ids are copied first, because the pointers must not be used once their zones are
    // removed.
    const qint64 aId = a->getId();
    const qint64 bId = b->getId();
    m_pSimulation->removeItem(aId, -1);
    // The remaining ids keep their order. With two zones left the title is still the one for
    // several, and with one left it changes to that zone's name.
    EXPECT_EQ(m_pDock->getSelectedItemIds(), QVector<qint64>({bId, c->getId()}));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Multiple Selection"));
    m_pSimulation->removeItem(bId, -1);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: C"));
    m_pSimulation->removeItem(c->getId(), -1);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Zone: Not Selected"));
    // When the last zone goes, the dock also lets go of its simulation and reports -1.
    EXPECT_EQ(m_pDock->getSimulationId(), -1);
}

TEST_F(CZoneDataDockTest, AnAnalysedRunShowsItsZonesReadOnly)
{
    CZone* a = zone("A");
    // The advanced switch is on, because some of the fields checked below are hidden anyway when
    // it is off. Their being hidden here can then be put down to the analysed run.
    m_pSimulation->setAdvanceButton(3, true);
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    open({a});
    m_pDock->show();
    EXPECT_FALSE(w<QLineEdit>("m_pNameE")->isEnabled());
    EXPECT_FALSE(w<QLineEdit>("m_pPositionE")->isEnabled());
    // isHidden reports whether the widget itself was hidden, not whether it is on screen, so a
    // field on a page that is not in front does not count as hidden.
    EXPECT_TRUE(w<QLineEdit>("m_pToleranceE")->isHidden());
    EXPECT_TRUE(w<QComboBox>("m_pSpatialOrderSubTypeCB")->isHidden());
    EXPECT_TRUE(w<QCheckBox>("m_pDisableInterpCB")->isHidden());
    EXPECT_FALSE(w<QLineEdit>("m_pNameE")->isHidden());
}

TEST_F(CZoneDataDockTest, TheAdvancedSwitchIsKeptPerSimulationOutsideUndo)
{
    CZone* a = zone("A");
    auto* other = new CDravoSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    other->createItem(ItemTypeZone, 0, true, -1, 1, 0);
    open({a});
    EXPECT_FALSE(m_pSimulation->getAdvanceButton(3));
    EXPECT_TRUE(w<QComboBox>("m_pSpatialOrderSubTypeCB")->isHidden());
    // The click stores the switch in the simulation and reveals the advanced fields, but leaves
    // the undo count at 0: it changes the display, not the model's data.
    w<QPushButton>("m_pAdvanceZoneCB")->click();
    EXPECT_TRUE(m_pSimulation->getParameterBool("AdvanceButton.3", false));
    EXPECT_EQ(w<QLabel>("m_pAdvanceZoneLabel")->text(), QString("On"));
    EXPECT_FALSE(w<QComboBox>("m_pSpatialOrderSubTypeCB")->isHidden());
    EXPECT_EQ(undo(), 0);
    EXPECT_FALSE(other->getAdvanceButton(3));
    // Loading shows the stored state and stores nothing.
    m_pDock->SlotSelectableDoubleClicked(other->getItem(1, -1)->getMainSelectable(1));
    EXPECT_EQ(w<QLabel>("m_pAdvanceZoneLabel")->text(), QString("Off"));
    EXPECT_TRUE(w<QComboBox>("m_pSpatialOrderSubTypeCB")->isHidden());
    // Setting the button to "Off" while loading must not be taken for a click, so the simulation
    // just opened may not gain the key.
    EXPECT_FALSE(stored(other, "AdvanceButton.3"));
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    EXPECT_EQ(w<QLabel>("m_pAdvanceZoneLabel")->text(), QString("On"));
    // Off is the default, so switching back removes the key and does not store false.
    w<QPushButton>("m_pAdvanceZoneCB")->click();
    EXPECT_FALSE(stored(m_pSimulation, "AdvanceButton.3"));
    EXPECT_EQ(w<QLabel>("m_pAdvanceZoneLabel")->text(), QString("Off"));
    SimulationManager()->removeSimulation(otherId, 1);
}
